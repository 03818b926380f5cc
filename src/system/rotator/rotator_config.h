// ROTATOR.CFG: which antenna rotator the station has, in hamlib's own terms
// (model number, device, serial speed), read from the working directory only.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tarvek {

inline constexpr const char* RotatorConfigName = "ROTATOR.CFG";
// A message about the rotator fits a screen row with a blank column on each side.
inline constexpr std::size_t RotatorMessageWidth = 78;

inline constexpr double DefaultBeamWidth = 60;

struct RotatorConfig {
  int Model = 0;        // hamlib's rotator model number, as `rotctl -l` lists them
  std::string Device;   // serial device or host:port; empty: the model's own default, or none
  int SerialSpeed = 0;  // baud; 0: the model's own speed
  int LineNumber = 0;   // the line of ROTATOR.CFG the entry stands on
  // The antenna's beam width in degrees, as the map draws it (beamwidth=).
  double BeamWidth = DefaultBeamWidth;
  // Where the antenna points when the rotator's dial reads 0 (offset=), in
  // degrees east of north: every bearing is sent as bearing - Offset, and
  // every azimuth read is taken as azimuth + Offset.
  double Offset = 0;
  // Further hamlib settings (token name, value), set before the rotator is
  // opened, as `rotctl -C name=value` would. ROTATOR.CFG sets none of them.
  std::vector<std::pair<std::string, std::string>> Settings;
};

enum class RotatorSetupState {
  None,   // no ROTATOR.CFG, or one whose every line is blank or a comment: no rotator
  Ready,  // Config holds the rotator
  Fault,  // Message says what is wrong with the file
};

struct RotatorSetup {
  RotatorSetupState State = RotatorSetupState::None;
  RotatorConfig Config;
  std::string Message;  // Fault: one line of at most RotatorMessageWidth characters
};

// Reads the entry of ROTATOR.CFG's text: byte-order marks at its start are
// skipped, lines whose first non-blank is '#' and blank lines are skipped
// (a line may end in CR LF), and the first other line holds the model, the
// device and the serial speed, separated by blanks (a '#' field starts a
// comment to the end of the line). Later lines are not read. Fields of the
// form name=value, anywhere after the model, set the antenna's beamwidth
// (more than 0, at most 360 degrees) and offset (-360 to 360 degrees).
// Checks the form only; CheckRotatorModel checks the entry against hamlib's models.
RotatorSetup ParseRotatorConfig(std::string_view text);

// Checks a Ready entry against hamlib's models: the model must exist, a model
// on a serial port needs its device, and only such a model takes a speed,
// one a serial port can be set to.
// Other setups are returned as they are.
RotatorSetup CheckRotatorModel(RotatorSetup setup);

// The text of a ROTATOR.CFG, parsed and checked against hamlib's models.
RotatorSetup RotatorSetupOfText(std::string_view text);

// ROTATOR.CFG in directory (the working directory by default; there is no
// other place), parsed and checked. No file: None. A file that cannot be
// read, is no plain file or is larger than 64 KiB: Fault. Never waits on a
// FIFO, never throws for what the file holds.
RotatorSetup ReadRotatorConfig(const std::filesystem::path& directory = ".");

// Text made safe for a screen row: anything but printable ASCII becomes '?',
// and a text longer than width is cut to width with "..." at its end.
std::string ShownRotatorText(std::string_view text, std::size_t width);

}  // namespace tarvek

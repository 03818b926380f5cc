#include "system/rotator/rotator_config.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cstring>

#include "system/rotator/rotator_address.h"
#include "system/rotator/rotator_models.h"

namespace tarvek {

namespace {

constexpr std::size_t LargestConfig = 64 * 1024;

// The serial speeds hamlib can set a serial port to.
constexpr std::array<int, 12> SerialSpeeds = {150,  300,   600,   1200,  2400,   4800,
                                              9600, 19200, 38400, 57600, 115200, 230400};

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

std::vector<std::string_view> Fields(std::string_view line) {
  std::vector<std::string_view> fields;
  std::size_t at = 0;
  while (at < line.size()) {
    while (at < line.size() && IsBlank(line[at])) ++at;
    if (at == line.size() || line[at] == '#') break;
    std::size_t end = at;
    while (end < line.size() && !IsBlank(line[end])) ++end;
    fields.push_back(line.substr(at, end - at));
    at = end;
  }
  return fields;
}

bool IsDigits(std::string_view field) {
  return !field.empty() && std::all_of(field.begin(), field.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A whole number of digits only, at most nine of them (no sign, no blanks).
bool ReadWholeNumber(std::string_view field, int& value) {
  if (field.size() > 9 || !IsDigits(field)) return false;
  std::from_chars(field.data(), field.data() + field.size(), value);
  return true;
}

// "ROTATOR.CFG line N: " and the text, then the field (in quotes where
// quoted) cut to what room the row leaves, then what comes after it.
RotatorSetup Faulty(int lineNumber, const std::string& before, std::string_view field = {}, bool quoted = true,
                    const std::string& after = "") {
  RotatorSetup setup;
  setup.State = RotatorSetupState::Fault;
  std::string text =
      std::string(RotatorConfigName) + (lineNumber > 0 ? " line " + std::to_string(lineNumber) : "") + ": " + before;
  if (!field.empty()) {
    std::string quote = quoted ? "\"" : "";
    std::size_t used = text.size() + 2 * quote.size() + after.size();
    std::size_t room = used < RotatorMessageWidth ? RotatorMessageWidth - used : 0;
    text += quote + ShownRotatorText(field, std::max<std::size_t>(room, 5)) + quote;
  }
  setup.Message = ShownRotatorText(text + after, RotatorMessageWidth);
  return setup;
}

RotatorSetup FileFault(const std::string& why) { return Faulty(0, why); }

bool IsSerialSpeed(int speed) {
  return std::find(SerialSpeeds.begin(), SerialSpeeds.end(), speed) != SerialSpeeds.end();
}

// A whole number as written, with or without a minus: a model number
// hamlib may not have, not a word.
bool IsWrittenNumber(std::string_view field) {
  if (field.starts_with('-')) field.remove_prefix(1);
  return IsDigits(field);
}

// Some editors begin a UTF-8 file with a byte-order mark (a conversion
// sometimes with two); nothing of the entry is in it.
std::string_view WithoutByteOrderMarks(std::string_view text) {
  constexpr std::string_view mark = "\xEF\xBB\xBF";
  while (text.starts_with(mark)) text.remove_prefix(mark.size());
  return text;
}

// A number of degrees as written: digits with a sign and a decimal point
// where wanted (-12.5), nothing else.
bool ReadDegrees(std::string_view text, double& value) {
  std::string_view digits = text;
  if (digits.starts_with('-') || digits.starts_with('+')) digits.remove_prefix(1);
  if (digits.empty() || digits.size() > 12 || digits.front() == '.' || digits.back() == '.' ||
      std::count(digits.begin(), digits.end(), '.') > 1 ||
      !std::all_of(digits.begin(), digits.end(), [](char c) { return (c >= '0' && c <= '9') || c == '.'; })) {
    return false;
  }
  if (text.starts_with('+')) text.remove_prefix(1);
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc{} && end == text.data() + text.size();
}

// A name=value field: the antenna's beam width or its offset.
RotatorSetup ReadSetting(int lineNumber, std::string_view field, RotatorConfig& config) {
  std::size_t equals = field.find('=');
  std::string_view name = field.substr(0, equals);
  std::string_view value = field.substr(equals + 1);
  double degrees = 0;
  if ((name == "beamwidth" || name == "offset") && value.empty()) {
    return Faulty(lineNumber, std::string(name) + "= needs its number of degrees");
  }
  if (name == "beamwidth") {
    if (!ReadDegrees(value, degrees) || !(degrees > 0 && degrees <= 360)) {
      return Faulty(lineNumber, "beamwidth takes degrees over 0, up to 360, not ", value);
    }
    config.BeamWidth = degrees;
  } else if (name == "offset") {
    if (!ReadDegrees(value, degrees) || !(degrees >= -360 && degrees <= 360)) {
      return Faulty(lineNumber, "offset takes degrees from -360 to 360, not ", value);
    }
    config.Offset = degrees;
  } else {
    return Faulty(lineNumber, "the settings are beamwidth= and offset=, not ", field);
  }
  RotatorSetup read;
  read.State = RotatorSetupState::Ready;
  return read;
}

RotatorSetup ParseEntry(int lineNumber, const std::vector<std::string_view>& written) {
  RotatorSetup setup;
  RotatorConfig& config = setup.Config;
  config.LineNumber = lineNumber;
  // The settings are taken out first; model, device and speed keep their order.
  std::vector<std::string_view> fields;
  std::vector<std::string_view> settingsGiven;
  for (std::size_t i = 0; i < written.size(); ++i) {
    if (i > 0 && written[i].find('=') != std::string_view::npos) {
      // A setting given twice is a slip of the hand: which one was meant is not for the program to guess.
      std::string_view name = written[i].substr(0, written[i].find('='));
      if (std::find(settingsGiven.begin(), settingsGiven.end(), name) != settingsGiven.end()) {
        return Faulty(lineNumber, std::string(name) + "= is given twice");
      }
      settingsGiven.push_back(name);
      RotatorSetup read = ReadSetting(lineNumber, written[i], config);
      if (read.State == RotatorSetupState::Fault) return read;
    } else {
      fields.push_back(written[i]);
    }
  }
  if (!ReadWholeNumber(fields[0], config.Model) || config.Model < 1) {
    // hamlib numbers its models from 1; 0, -1 or a number of ten digits is none of them.
    if (IsWrittenNumber(fields[0])) {
      return Faulty(lineNumber, "hamlib has no rotator model ", fields[0], false, " (see rotctl -l)");
    }
    return Faulty(lineNumber, "the model is a number from rotctl -l, not ", fields[0]);
  }
  if (fields.size() > 1) config.Device = std::string(fields[1]);
  if (fields.size() > 2 && (!ReadWholeNumber(fields[2], config.SerialSpeed) || config.SerialSpeed < 1)) {
    return Faulty(lineNumber, "the serial speed is a number of baud, not ", fields[2]);
  }
  if (fields.size() > 3) {
    return Faulty(lineNumber, "after model, device and speed comes ", fields[3]);
  }
  setup.State = RotatorSetupState::Ready;
  return setup;
}

}  // namespace

std::string ShownRotatorText(std::string_view text, std::size_t width) {
  std::string shown(text.substr(0, std::min(text.size(), width)));
  for (char& c : shown)
    if (c < ' ' || c > '~') c = '?';
  if (text.size() > width) {
    std::size_t dots = std::min<std::size_t>(width, 3);
    shown.replace(width - dots, dots, dots, '.');
  }
  return shown;
}

RotatorSetup ParseRotatorConfig(std::string_view text) {
  text = WithoutByteOrderMarks(text);
  int lineNumber = 0;
  while (!text.empty()) {
    std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    ++lineNumber;
    std::vector<std::string_view> fields = Fields(line);
    if (!fields.empty()) return ParseEntry(lineNumber, fields);
  }
  return RotatorSetup{};
}

RotatorSetup CheckRotatorModel(RotatorSetup setup) {
  if (setup.State != RotatorSetupState::Ready) return setup;
  const RotatorConfig& config = setup.Config;
  RotatorModel model = FindRotatorModel(config.Model);
  std::string named = "model " + std::to_string(config.Model);
  if (!model.Known) return Faulty(config.LineNumber, "hamlib has no rotator " + named + " (see rotctl -l)");
  if (model.Port == RotatorPort::Serial && config.Device.empty()) {
    return Faulty(config.LineNumber, named + " needs its serial device, e.g. /dev/ttyUSB0");
  }
  // A number where the device belongs is the speed, written without the device before it.
  if (model.Port == RotatorPort::Serial && IsDigits(config.Device)) {
    return Faulty(config.LineNumber, named + " needs its serial device before the speed ", config.Device, false);
  }
  if (model.Port == RotatorPort::Network && !config.Device.empty() && !SplitRotctldAddress(config.Device)) {
    return Faulty(config.LineNumber, "model " + std::to_string(config.Model) + " takes host:port, not ", config.Device);
  }
  if (model.Port != RotatorPort::Serial && config.SerialSpeed != 0) {
    if (model.Port == RotatorPort::Network) {
      return Faulty(config.LineNumber, named + " takes no serial speed; write host:port as one word");
    }
    return Faulty(config.LineNumber, named + " has no serial port to set a speed for");
  }
  if (config.SerialSpeed != 0 && !IsSerialSpeed(config.SerialSpeed)) {
    return Faulty(config.LineNumber,
                  std::to_string(config.SerialSpeed) + " is no serial speed (1200, 4800, 9600, 19200, ...)");
  }
  return setup;
}

RotatorSetup RotatorSetupOfText(std::string_view text) { return CheckRotatorModel(ParseRotatorConfig(text)); }

RotatorSetup ReadRotatorConfig(const std::filesystem::path& directory) {
  std::filesystem::path path = directory / RotatorConfigName;
  // Non-blocking, so that a FIFO of that name does not wait for a writer.
  int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    if (errno == ENOENT) return RotatorSetup{};
    return FileFault(std::string("cannot be read: ") + std::strerror(errno));
  }
  struct stat info {};
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    close(fd);
    return FileFault(S_ISDIR(info.st_mode) ? "is a directory, not a file" : "is not a plain file");
  }
  std::string text;
  char buffer[4096];
  while (true) {
    ssize_t got = read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      int error = errno;
      close(fd);
      return FileFault(std::string("cannot be read: ") + std::strerror(error));
    }
    if (got == 0) break;
    text.append(buffer, static_cast<std::size_t>(got));
    if (text.size() > LargestConfig) {
      close(fd);
      return FileFault("is larger than 64 KiB; it needs one line");
    }
  }
  close(fd);
  return RotatorSetupOfText(text);
}

}  // namespace tarvek

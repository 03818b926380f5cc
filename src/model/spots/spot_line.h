// One line of a DX cluster node read as a spot: the live "DX de" form of the
// node families and the skimmer node, and the answer to sh/dx, with the
// band and mode the line's frequency and comment give.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "model/spots/band.h"

namespace tarvek {

// The longest line read as a spot; a longer one is passed over whole.
inline constexpr std::size_t LongestSpotLine = 4096;

enum class SpotForm {
  Live,     // "DX de W3LPL:     14025.0  JA1ABC  CW 599 up 2   1234Z"
  Listing,  // "  14025.0  JA1ABC  4-Jan-2027 1234Z  CW 599 up 2  <W3LPL>"
};

struct Spot {
  SpotForm Form = SpotForm::Live;
  std::string Spotter;               // as sent, with its SSID or skimmer mark: "W3LPL", "OH6BG-#"
  std::int64_t FrequencyTenths = 0;  // the frequency in tenths of a kHz, exactly: 140250 is 14025.0 kHz
  std::string Call;                  // the spotted call, in capitals
  // The free comment without the blanks round it (those inside kept as
  // sent), every control byte and escape sequence dropped: printable ASCII
  // and whole UTF-8 characters.
  std::string Comment;
  int TimeUtc = 0;                                  // minutes of the UTC day, 0 to 1439
  std::optional<std::chrono::year_month_day> Date;  // sh/dx's answer gives one; a live spot does not
  std::string Extra;  // what some nodes write after the time: the spotter's locator, state or country
  Band SpotBand = Band::Other;
  SpotMode Mode = SpotMode::Unknown;
  bool ModeFromComment = false;  // the comment named the mode, else the frequency's segment gave it
};

enum class SpotLineKind {
  Spot,     // spot holds the line's spot
  NotSpot,  // an announcement, WWV, talk, the node's prompt or chatter
  TooLong,  // longer than LongestSpotLine: not read at all
};

// Reads one line (its line end, if any, and control bytes in it are
// dropped first). spot is filled only when the line is a spot. The
// frequency has at most one decimal, the call letters, digits and '/', the
// time is HHMMZ; anything else is no spot. Never reads past the line, never
// takes longer than a pass or two over it.
SpotLineKind ParseSpotLine(std::string_view line, Spot& spot);

// The text with every escape sequence (CSI, OSC and the other strings,
// two-byte escapes; their 8-bit forms too) and every other control byte
// dropped, a tab made a blank, whole UTF-8 characters kept (but for the C1
// controls U+0080 to U+009F, dropped) and any other byte made '?': what a
// node sends, safe for a terminal. Only a byte that is no part of a valid
// UTF-8 character is read as an 8-bit control.
std::string PrintableText(std::string_view text);

// PrintableText's UTF-8 as PC characters (code page 437) for the screen:
// each character its PC character, '?' where the set has none or gives a
// control code's glyph.
std::string SpotTextToPc(std::string_view text);

// The frequency as the nodes write it: "14025.0".
std::string FrequencyText(std::int64_t tenths);

// "1234Z".
std::string SpotTimeText(int minutes);

// The spot written back as one line of its form, which ParseSpotLine reads
// as the same fields.
std::string SpotLineText(const Spot& spot);

}  // namespace tarvek

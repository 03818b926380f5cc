// Fuzzes one line from a DX cluster node through the spot parser, and the
// same bytes through the spots page's filter, under AddressSanitizer and
// UBSan.
//
// Input: the line's bytes.
//
// Invariants:
// - the line is a spot, no spot, or too long, and too long exactly when it
//   holds more than 4096 bytes before its line end; the record given is
//   left as it was unless the line is a spot;
// - a spot's fields are what a spot can hold: printable ASCII only, a call
//   of 3 to 20 capitals, digits and '/', a frequency above 0, a time of day
//   0 to 1439, no blank round the comment or the extra; its band is the
//   band of its frequency and its mode the comment's, else the segment's;
// - what is read, written back in its form, reads as a spot with the same
//   fields, and written again gives the same line;
// - the line with CR LF, or with a bell, after it reads the same;
// - a filter read from the bytes is refused with one printable line of at
//   most 78 characters, or is read back the same from the text it writes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/fuzz_check.h"
#include "model/spots/spot_filter.h"
#include "model/spots/spot_line.h"

namespace tarvek {

namespace {

// Printable text: whole UTF-8 characters, none of them a control (C0, DEL
// or C1), as the filter keeps them.
bool Printable(std::string_view text) {
  for (std::size_t at = 0; at < text.size();) {
    auto lead = static_cast<unsigned char>(text[at]);
    if (lead < 0x80) {
      if (lead < ' ' || lead == 0x7F) return false;
      ++at;
      continue;
    }
    std::size_t length = lead >= 0xF0 && lead <= 0xF4 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 && lead < 0xE0 ? 2 : 0;
    if (length == 0 || lead > 0xF4 || at + length > text.size()) return false;
    char32_t code = lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
      auto next = static_cast<unsigned char>(text[at + i]);
      if ((next & 0xC0) != 0x80) return false;
      code = (code << 6) | (next & 0x3F);
    }
    bool shortest = (length == 2 && code >= 0x80) || (length == 3 && code >= 0x800) || (length == 4 && code >= 0x10000);
    if (!shortest || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF) || (code >= 0x80 && code <= 0x9F)) {
      return false;
    }
    at += length;
  }
  return true;
}

bool Trimmed(std::string_view text) { return text.empty() || (text.front() != ' ' && text.back() != ' '); }

bool SameFields(const Spot& a, const Spot& b) {
  return a.Form == b.Form && a.Spotter == b.Spotter && a.FrequencyTenths == b.FrequencyTenths && a.Call == b.Call &&
         a.Comment == b.Comment && a.TimeUtc == b.TimeUtc && a.Date == b.Date && a.Extra == b.Extra &&
         a.SpotBand == b.SpotBand && a.Mode == b.Mode && a.ModeFromComment == b.ModeFromComment;
}

std::string Fields(const Spot& spot) {
  return Quoted(spot.Spotter) + " " + std::to_string(spot.FrequencyTenths) + " " + Quoted(spot.Call) + " " +
         Quoted(spot.Comment) + " " + std::to_string(spot.TimeUtc) + " " + Quoted(spot.Extra);
}

void CheckSpot(const Spot& spot, std::string_view line) {
  auto about = [&] { return Quoted(line) + " -> " + Fields(spot); };
  Require(Printable(spot.Spotter) && Printable(spot.Call) && Printable(spot.Comment) && Printable(spot.Extra),
          "a spot's fields are printable UTF-8", about);
  Require(spot.Call.size() >= 3 && spot.Call.size() <= 20 &&
              spot.Call.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789/") == std::string::npos,
          "a call is 3 to 20 capitals, digits and '/'", about);
  Require(!spot.Spotter.empty(), "a spot has its spotter", about);
  Require(spot.FrequencyTenths > 0, "a frequency is above 0", about);
  Require(spot.TimeUtc >= 0 && spot.TimeUtc < 1440, "a time of day is 0 to 1439", about);
  Require(Trimmed(spot.Comment) && Trimmed(spot.Extra), "no blank round the comment or the extra", about);
  Require(spot.SpotBand == BandOfFrequency(spot.FrequencyTenths), "the band is the frequency's", about);
  SpotMode mode = ModeOfComment(spot.Comment);
  if (mode == SpotMode::Unknown) mode = ModeOfFrequency(spot.FrequencyTenths);
  Require(spot.Mode == mode, "the mode is the comment's, else the segment's", about);

  std::string written = SpotLineText(spot);
  Spot again;
  Require(ParseSpotLine(written, again) == SpotLineKind::Spot, "a spot written back is a spot",
          [&] { return about() + " written " + Quoted(written); });
  Require(SameFields(spot, again), "a spot written back reads as the same fields",
          [&] { return about() + " written " + Quoted(written) + " -> " + Fields(again); });
  Require(SpotLineText(again) == written, "written again gives the same line",
          [&] { return Quoted(written) + " then " + Quoted(SpotLineText(again)); });
}

void CheckFilter(std::string_view text) {
  SpotFilterRead read = ReadSpotFilter(text);
  if (!read.Ok) {
    Require(!read.Error.empty() && read.Error.size() <= 78 && Printable(read.Error),
            "a refused filter says why in one printable line", [&] { return Quoted(read.Error); });
    return;
  }
  std::string written = SpotFilterText(read.Filter);
  SpotFilterRead again = ReadSpotFilter(written);
  Require(again.Ok && again.Filter == read.Filter, "a filter reads back from the text it writes",
          [&] { return Quoted(text) + " -> " + Quoted(written); });
}

}  // namespace

}  // namespace tarvek

using namespace tarvek;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view line(reinterpret_cast<const char*>(data), size);
  Spot spot;
  spot.Call = "UNTOUCHED";
  SpotLineKind kind = ParseSpotLine(line, spot);
  std::string_view body = line;
  while (!body.empty() && (body.back() == '\n' || body.back() == '\r')) body.remove_suffix(1);
  Require((kind == SpotLineKind::TooLong) == (body.size() > LongestSpotLine), "too long exactly past 4096 bytes",
          [&] { return std::to_string(body.size()); });
  if (kind == SpotLineKind::Spot) {
    CheckSpot(spot, line);
  } else {
    Require(spot.Call == "UNTOUCHED", "no spot leaves the record as it was", [&] { return Quoted(line); });
  }
  if (body.size() + 3 <= LongestSpotLine) {
    for (const char* ending : {"\r\n", "\a"}) {
      Spot ended;
      std::string longer = std::string(line) + ending;
      SpotLineKind endedKind = ParseSpotLine(longer, ended);
      Require(endedKind == kind && (kind != SpotLineKind::Spot || SameFields(ended, spot)),
              "the line with a line end or a bell after it reads the same", [&] { return Quoted(longer); });
    }
  }
  if (size <= 512) CheckFilter(line);
  return 0;
}

/*
 * Finds the band of a frequency and the mode of a spot, and turns both into text and back. All of
 * it rests on constant tables searched from the top, where the first match wins; nothing is kept
 * between calls. Frequencies arrive in tenths of a kHz while the tables hold whole kHz, so each
 * comparison multiplies the table's value by 10. A mode can come from a word in the comment or
 * from the frequency, and the two ways do not call each other.
 */
#include "model/spots/band.h"

#include <array>
#include <cctype>
#include <string>

namespace tarvek {

namespace {

// Both edges belong to the band, and no two rows overlap, so a frequency fits at most one.
struct BandEdges {
  Band Which;
  std::int64_t Low;   // kHz
  std::int64_t High;  // kHz
  std::string_view Name;
  std::string_view Metres;  // the number a band is called by alone
};

// One row for each Band except Other, which the functions below handle on their own.
constexpr std::array<BandEdges, 14> Bands = {{
    {Band::B160m, 1800, 2000, "160m", "160"},
    {Band::B80m, 3500, 4000, "80m", "80"},
    {Band::B60m, 5250, 5450, "60m", "60"},
    {Band::B40m, 7000, 7300, "40m", "40"},
    {Band::B30m, 10100, 10150, "30m", "30"},
    {Band::B20m, 14000, 14350, "20m", "20"},
    {Band::B17m, 18068, 18168, "17m", "17"},
    {Band::B15m, 21000, 21450, "15m", "15"},
    {Band::B12m, 24890, 24990, "12m", "12"},
    {Band::B10m, 28000, 29700, "10m", "10"},
    {Band::B6m, 50000, 54000, "6m", "6"},
    {Band::B4m, 70000, 70500, "4m", "4"},
    {Band::B2m, 144000, 148000, "2m", "2"},
    {Band::B70cm, 430000, 440000, "70cm", ""},
}};

// toupper is undefined for negative values, so each char passes through unsigned char first.
std::string Capitals(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

struct ModeWord {
  std::string_view Word;
  SpotMode Mode;
};

// The words a comment names a mode by, in capitals.
constexpr std::array<ModeWord, 22> ModeWords = {{
    {"CW", SpotMode::CW},        {"SSB", SpotMode::SSB},        {"USB", SpotMode::SSB},
    {"LSB", SpotMode::SSB},      {"FT8", SpotMode::FT8},        {"FT4", SpotMode::FT4},
    {"RTTY", SpotMode::RTTY},    {"PSK", SpotMode::PSK},        {"PSK31", SpotMode::PSK},
    {"PSK63", SpotMode::PSK},    {"BPSK", SpotMode::PSK},       {"BPSK31", SpotMode::PSK},
    {"JT65", SpotMode::JT65},    {"FM", SpotMode::FM},          {"AM", SpotMode::AM},
    {"JT9", SpotMode::Digital},  {"JS8", SpotMode::Digital},    {"MSK144", SpotMode::Digital},
    {"Q65", SpotMode::Digital},  {"OLIVIA", SpotMode::Digital}, {"DIGI", SpotMode::Digital},
    {"FST4", SpotMode::Digital},
}};

// Matches from Khz up to 3 kHz above it, both ends included.
struct DialFrequency {
  std::int64_t Khz;
  SpotMode Mode;
};

// The dial frequencies of FT8 and FT4, whose signals lie up to 3 kHz above.
constexpr std::array<DialFrequency, 22> Dials = {{
    {1840, SpotMode::FT8},   {3573, SpotMode::FT8},   {3575, SpotMode::FT4},  {5357, SpotMode::FT8},
    {7074, SpotMode::FT8},   {7047, SpotMode::FT4},   {10136, SpotMode::FT8}, {10140, SpotMode::FT4},
    {14074, SpotMode::FT8},  {14080, SpotMode::FT4},  {18100, SpotMode::FT8}, {18104, SpotMode::FT4},
    {21074, SpotMode::FT8},  {21140, SpotMode::FT4},  {24915, SpotMode::FT8}, {24919, SpotMode::FT4},
    {28074, SpotMode::FT8},  {28180, SpotMode::FT4},  {50313, SpotMode::FT8}, {50318, SpotMode::FT4},
    {144174, SpotMode::FT8}, {144170, SpotMode::FT4},
}};

// Two equal limits mean that the band has no digital segment: on 6 m, CW ends at 50100 and phone
// starts there.
struct Segment {
  Band Which;
  std::int64_t CwBelow;       // kHz: below this, CW
  std::int64_t DigitalBelow;  // kHz: below this (and from CwBelow), the digital modes; above, phone
};

constexpr std::array<Segment, 14> Segments = {{
    {Band::B160m, 1838, 1843},
    {Band::B80m, 3570, 3600},
    {Band::B60m, 5354, 5366},
    {Band::B40m, 7040, 7060},
    {Band::B30m, 10130, 10150},  // no phone on 30 m
    {Band::B20m, 14070, 14100},
    {Band::B17m, 18095, 18111},
    {Band::B15m, 21070, 21150},
    {Band::B12m, 24915, 24930},
    {Band::B10m, 28070, 28300},
    {Band::B6m, 50100, 50100},  // on VHF and up phone follows CW; FT8 has its dial
    {Band::B4m, 70100, 70100},
    {Band::B2m, 144150, 144150},
    {Band::B70cm, 432100, 432100},
}};

}  // namespace

// 20000 tenths is 2000 kHz and still 160 m; 20001 is Other.
Band BandOfFrequency(std::int64_t tenths) {
  for (const BandEdges& band : Bands)
    if (tenths >= band.Low * 10 && tenths <= band.High * 10) return band.Which;
  return Band::Other;
}

std::string_view BandName(Band band) {
  for (const BandEdges& edges : Bands)
    if (edges.Which == band) return edges.Name;
  return "other";
}

std::optional<Band> ReadBand(std::string_view text) {
  std::string typed = Capitals(text);
  for (const BandEdges& band : Bands) {
    // The test for an empty Metres keeps an empty text from matching 70cm, which has no number of
    // its own.
    if (typed == Capitals(band.Name) || (!band.Metres.empty() && typed == band.Metres)) return band.Which;
  }
  if (typed == "OTHER") return Band::Other;
  return std::nullopt;
}

Band NextBand(Band band) {
  // Relies on the enumerators counting from 0 without gaps and on BandCount including Other: from
  // Other, (14 + 1) % 15 is 0, which is 160 m. A new band must raise BandCount.
  int next = (static_cast<int>(band) + 1) % BandCount;
  return static_cast<Band>(next);
}

std::string_view ModeName(SpotMode mode) {
  switch (mode) {
    case SpotMode::Unknown: return "";
    case SpotMode::CW: return "CW";
    case SpotMode::SSB: return "SSB";
    case SpotMode::FT8: return "FT8";
    case SpotMode::FT4: return "FT4";
    case SpotMode::RTTY: return "RTTY";
    case SpotMode::PSK: return "PSK";
    case SpotMode::JT65: return "JT65";
    case SpotMode::FM: return "FM";
    case SpotMode::AM: return "AM";
    case SpotMode::Digital: return "DIGI";
  }
  // Reached only by a value that is none of the enumerators.
  return "";
}

// The whole text must be a known word, as blanks are not trimmed. An unknown word gives nothing,
// not SpotMode::Unknown.
std::optional<SpotMode> ReadMode(std::string_view text) {
  std::string typed = Capitals(text);
  for (const ModeWord& word : ModeWords)
    if (typed == word.Word) return word.Mode;
  return std::nullopt;
}

// Cuts the comment at everything that is not a letter or digit and takes the first known word:
// "FT8/CW" gives FT8, while "CW599" is one word and matches nothing.
SpotMode ModeOfComment(std::string_view comment) {
  std::size_t at = 0;
  while (at < comment.size()) {
    while (at < comment.size() && !std::isalnum(static_cast<unsigned char>(comment[at]))) ++at;
    std::size_t end = at;
    while (end < comment.size() && std::isalnum(static_cast<unsigned char>(comment[end]))) ++end;
    // The longest known words, such as BPSK31 and MSK144, have 6 characters, so longer ones are
    // skipped without a copy. A longer word in the table needs a higher limit here.
    if (end > at && end - at <= 6) {
      std::string word = Capitals(comment.substr(at, end - at));
      for (const ModeWord& known : ModeWords)
        if (word == known.Word) return known.Mode;
    }
    at = end;
  }
  return SpotMode::Unknown;
}

SpotMode ModeOfFrequency(std::int64_t tenths) {
  // The dials go first because the segments would answer otherwise: 144174 kHz lies in the phone
  // part of 2 m. The table's order counts where ranges overlap: 3575.5 kHz fits both 3573 and
  // 3575, and the earlier row makes it FT8.
  for (const DialFrequency& dial : Dials)
    if (tenths >= dial.Khz * 10 && tenths <= dial.Khz * 10 + 30) return dial.Mode;
  Band band = BandOfFrequency(tenths);
  for (const Segment& segment : Segments) {
    if (segment.Which != band) continue;
    // On 20 m, 140250 tenths is CW, 140900 is Digital and 142000 falls through to SSB.
    if (tenths < segment.CwBelow * 10) return SpotMode::CW;
    if (tenths < segment.DigitalBelow * 10) return SpotMode::Digital;
    // The digital limit is the band's upper edge, so only exactly 10150 kHz comes this far.
    if (band == Band::B30m) return SpotMode::Digital;
    // The upper parts of 10 m, 2 m and 70 cm are taken as FM, and what lies between them and the
    // limits above as SSB.
    if (band == Band::B10m && tenths >= 29000 * 10) return SpotMode::FM;
    if (band == Band::B2m && tenths >= 145000 * 10) return SpotMode::FM;
    if (band == Band::B70cm && tenths >= 433000 * 10) return SpotMode::FM;
    return SpotMode::SSB;
  }
  // Band::Other has no segment, so a frequency outside the bands ends here.
  return SpotMode::Unknown;
}

}  // namespace tarvek

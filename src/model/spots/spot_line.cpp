/*
 * Reads a cluster node's text line into a Spot and writes a Spot back in the same two layouts,
 * live and listing. ParseSpotLine first cleans the line with PrintableText, then tries ReadLive
 * and ReadListing. Each reader fills a Spot of its own and hands it over only once every field has
 * passed, so a refused line leaves the caller's Spot as it was. SpotTextToPc is a separate step
 * that turns text into single-byte PC characters for the screen.
 */
#include "model/spots/spot_line.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <vector>

#include "model/country/callsign.h"
#include "model/records/cp437.h"

namespace tarvek {

namespace {

// In calendar order, since the index plus one is the month's number, both when reading and when
// writing a date.
constexpr std::array<std::string_view, 12> MonthNames = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// Plain comparisons, so a byte above 127, negative where char is signed, is simply no digit;
// std::isdigit is undefined for such a value.
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
char Capital(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// Offsets into the line, End being one past the last character. Keeping offsets and not copies
// lets Between cut out a comment with its inner blanks unchanged.
struct Word {
  std::size_t Begin = 0;
  std::size_t End = 0;
};

// Only the blank separates words; PrintableText has already turned tabs into blanks.
std::vector<Word> Words(std::string_view text) {
  std::vector<Word> words;
  std::size_t at = 0;
  while (at < text.size()) {
    while (at < text.size() && text[at] == ' ') ++at;
    // Without this, blanks at the end of the text would add an empty word.
    if (at == text.size()) break;
    std::size_t end = at;
    while (end < text.size() && text[end] != ' ') ++end;
    words.push_back({at, end});
    at = end;
  }
  return words;
}

std::string_view WordText(std::string_view text, const Word& word) {
  return text.substr(word.Begin, word.End - word.Begin);
}

// "14025.0" or "14025": at most nine digits before the point, at most one after.
bool ReadFrequency(std::string_view text, std::int64_t& tenths) {
  std::size_t point = text.find('.');
  std::string_view whole = text.substr(0, point);
  std::string_view fraction = point == std::string_view::npos ? std::string_view() : text.substr(point + 1);
  // Nine digits times ten can pass the 32-bit range, but fit the 64-bit value with room to spare,
  // so from_chars and the multiplication cannot overflow.
  if (whole.empty() || whole.size() > 9 || !std::all_of(whole.begin(), whole.end(), IsDigit)) return false;
  // A point must have its digit: "14025." is refused, as is "14025.05".
  if (point != std::string_view::npos && (fraction.size() != 1 || !IsDigit(fraction[0]))) return false;
  std::int64_t value = 0;
  std::from_chars(whole.data(), whole.data() + whole.size(), value);
  // Counts in tenths to stay in whole numbers: "14025.5" gives 14025, then 140250, then 140255.
  value *= 10;
  if (!fraction.empty()) value += fraction[0] - '0';
  // A frequency of "0" or "0.0" is well formed but refused, so a stored frequency is at least 1.
  if (value <= 0) return false;
  tenths = value;
  return true;
}

// A callsign as spotted: letters, digits and '/', with a letter and a digit,
// at most as long as a call can be.
bool ReadCall(std::string_view text, std::string& call) {
  if (text.size() < 3 || text.size() > LongestCallsign) return false;
  bool letter = false;
  bool digit = false;
  for (char c : text) {
    if (IsLetter(c)) {
      letter = true;
    } else if (IsDigit(c)) {
      digit = true;
    } else if (c != '/') {
      return false;
    }
  }
  // A slash may stand only inside: "F/W6ABC" passes, "/W6ABC" and "W6ABC/" do not. The caller's
  // string is not touched before this point.
  if (!letter || !digit || text.front() == '/' || text.back() == '/') return false;
  call.assign(text);
  for (char& c : call) c = Capital(c);
  return true;
}

// The spotter: a call with its SSID or the skimmer mark ("-2", "-#").
bool ReadSpotter(std::string_view text) {
  if (text.empty() || text.size() > 32) return false;
  // The first character must be a letter or digit, so a mark such as "-#" cannot stand alone.
  if (!IsLetter(text[0]) && !IsDigit(text[0])) return false;
  return std::all_of(text.begin(), text.end(),
                     [](char c) { return IsLetter(c) || IsDigit(c) || c == '/' || c == '-' || c == '#'; });
}

// "1234Z": hours 00 to 23, minutes 00 to 59.
bool ReadTime(std::string_view text, int& minutes) {
  if (text.size() != 5 || (text[4] != 'Z' && text[4] != 'z')) return false;
  if (!std::all_of(text.begin(), text.begin() + 4, IsDigit)) return false;
  // Stored as minutes since midnight: "1234Z" is 12 * 60 + 34 = 754, and the largest value is
  // 1439.
  int hours = (text[0] - '0') * 10 + (text[1] - '0');
  int mins = (text[2] - '0') * 10 + (text[3] - '0');
  if (hours > 23 || mins > 59) return false;
  minutes = hours * 60 + mins;
  return true;
}

// "4-Jan-2027", "04-Dec-2023".
bool ReadDate(std::string_view text, std::chrono::year_month_day& date) {
  std::size_t first = text.find('-');
  if (first == std::string_view::npos || first < 1 || first > 2) return false;
  std::size_t second = text.find('-', first + 1);
  // Forces a three-letter month and a four-character year: in "4-Jan-2027" the dashes are at 1 and
  // 5 and the size is 10. A missing second dash gives npos, which fails here too.
  if (second != first + 4 || text.size() != second + 5) return false;
  std::string_view day = text.substr(0, first);
  std::string_view month = text.substr(first + 1, 3);
  std::string_view year = text.substr(second + 1);
  if (!std::all_of(day.begin(), day.end(), IsDigit) || !std::all_of(year.begin(), year.end(), IsDigit)) return false;
  // With four digits and no leading zero, the year lies between 1000 and 9999.
  if (year[0] == '0') return false;
  // The case of the letters does not matter: "JAN" and "jan" both find January.
  auto found = std::find_if(MonthNames.begin(), MonthNames.end(), [&](std::string_view name) {
    return Capital(name[0]) == Capital(month[0]) && Capital(name[1]) == Capital(month[1]) &&
           Capital(name[2]) == Capital(month[2]);
  });
  if (found == MonthNames.end()) return false;
  int dayNumber = 0;
  int yearNumber = 0;
  std::from_chars(day.data(), day.data() + day.size(), dayNumber);
  std::from_chars(year.data(), year.data() + year.size(), yearNumber);
  std::chrono::year_month_day read{std::chrono::year{yearNumber},
                                   std::chrono::month{static_cast<unsigned>(found - MonthNames.begin() + 1)},
                                   std::chrono::day{static_cast<unsigned>(dayNumber)}};
  // Catches what the digit tests let through, such as day 0, day 32 or 30-Feb, with leap years
  // taken into account.
  if (!read.ok()) return false;
  date = read;
  return true;
}

// The text between two words, without the blanks round it.
std::string Between(std::string_view text, std::size_t begin, std::size_t end) {
  // Blanks inside the part are kept; a part that is empty or all blanks gives an empty string.
  if (end <= begin) return {};
  std::string_view part = text.substr(begin, end - begin);
  std::size_t first = part.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  std::size_t last = part.find_last_not_of(' ');
  return std::string(part.substr(first, last - first + 1));
}

// Needs FrequencyTenths and Comment to be set already. A mode named in the comment wins over the
// one derived from the frequency, and ModeFromComment records which of the two was used.
void SetBandAndMode(Spot& spot) {
  spot.SpotBand = BandOfFrequency(spot.FrequencyTenths);
  spot.Mode = ModeOfComment(spot.Comment);
  spot.ModeFromComment = spot.Mode != SpotMode::Unknown;
  if (!spot.ModeFromComment) spot.Mode = ModeOfFrequency(spot.FrequencyTenths);
}

// Reads "DX de SPOTTER: FREQUENCY CALL COMMENT TIME EXTRA", where comment and extra may be
// missing. The "DX" may be in any case, the "de" only all small or all capitals.
bool ReadLive(std::string_view text, Spot& spot) {
  // "DX de " and the spotter up to its colon.
  if (text.size() < 6 || Capital(text[0]) != 'D' || Capital(text[1]) != 'X' || text[2] != ' ') return false;
  std::size_t at = 3;
  while (at < text.size() && text[at] == ' ') ++at;
  if (text.substr(at, 2) != "de" && text.substr(at, 2) != "DE") return false;
  at += 2;
  if (at >= text.size() || text[at] != ' ') return false;
  while (at < text.size() && text[at] == ' ') ++at;
  // The first colon ends the spotter, so later colons in the comment do no harm.
  std::size_t colon = text.find(':', at);
  if (colon == std::string_view::npos) return false;
  std::string_view spotter = text.substr(at, colon - at);
  while (!spotter.empty() && spotter.back() == ' ') spotter.remove_suffix(1);
  if (!ReadSpotter(spotter)) return false;

  std::string_view rest = text.substr(colon + 1);
  std::vector<Word> words = Words(rest);
  // Frequency, call and time are the least a live line can hold.
  if (words.size() < 3) return false;
  Spot read;
  read.Form = SpotForm::Live;
  read.Spotter.assign(spotter);
  if (!ReadFrequency(WordText(rest, words[0]), read.FrequencyTenths)) return false;
  if (!ReadCall(WordText(rest, words[1]), read.Call)) return false;
  // The time is the last word of its form after the call; what follows it
  // is the node's extra (the spotter's locator, state or country).
  std::size_t timeWord = words.size();
  // Runs from the last word down to index 2, so frequency and call are never taken for the time.
  // After the call, "CQ 1200Z 1234Z EU" gives the time 1234Z, the comment "CQ 1200Z" and the extra
  // "EU".
  for (std::size_t i = words.size(); i-- > 2;) {
    if (ReadTime(WordText(rest, words[i]), read.TimeUtc)) {
      timeWord = i;
      break;
    }
  }
  if (timeWord == words.size()) return false;
  read.Comment = Between(rest, words[1].End, words[timeWord].Begin);
  read.Extra = Between(rest, words[timeWord].End, rest.size());
  SetBandAndMode(read);
  spot = std::move(read);
  return true;
}

// Here the first four words have fixed places (frequency, call, date, time) and the spotter is the
// last word, in angle brackets. With exactly five words the comment is empty.
bool ReadListing(std::string_view text, Spot& spot) {
  std::vector<Word> words = Words(text);
  if (words.size() < 5) return false;
  Spot read;
  read.Form = SpotForm::Listing;
  if (!ReadFrequency(WordText(text, words[0]), read.FrequencyTenths)) return false;
  if (!ReadCall(WordText(text, words[1]), read.Call)) return false;
  std::chrono::year_month_day date{};
  if (!ReadDate(WordText(text, words[2]), date)) return false;
  read.Date = date;
  if (!ReadTime(WordText(text, words[3]), read.TimeUtc)) return false;
  std::string_view last = WordText(text, words.back());
  // At least three characters, so that something stands between the brackets.
  if (words.size() < 5 || last.size() < 3 || last.front() != '<' || last.back() != '>') return false;
  std::string_view spotter = last.substr(1, last.size() - 2);
  if (!ReadSpotter(spotter)) return false;
  read.Spotter.assign(spotter);
  read.Comment = Between(text, words[3].End, words.back().Begin);
  SetBandAndMode(read);
  spot = std::move(read);
  return true;
}

// Only adds blanks: a text longer than width is returned whole, which pushes later columns to the
// right.
std::string Padded(std::string text, std::size_t width) {
  if (text.size() < width) text.append(width - text.size(), ' ');
  return text;
}

}  // namespace

namespace {

// The length of the valid UTF-8 character at at (its code point in code),
// 0 when the byte there begins none.
std::size_t Utf8Length(std::string_view text, std::size_t at, char32_t& code) {
  // When the result is 0, code may hold a half-built value, so a caller must test the length
  // before using it.
  auto lead = static_cast<unsigned char>(text[at]);
  std::size_t length = 0;
  // The lead byte gives the length. 0x80 to 0xBF only continue a character, 0xC0 and 0xC1 could
  // only begin overlong forms, and 0xF5 upwards lies beyond Unicode, so all of these give 0.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    code = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    code = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    code = lead & 0x07;
  } else {
    return 0;
  }
  // A character cut off by the end of the text is not valid, and the loop below must not read past
  // the end.
  if (at + length > text.size()) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    auto c = static_cast<unsigned char>(text[at + i]);
    if ((c & 0xC0) != 0x80) return 0;
    // Each following byte adds six bits: for "ü", 0xC3 0xBC, the lead leaves 3, and 3 * 64 + 0x3C
    // is 0xFC.
    code = (code << 6) | (c & 0x3F);
  }
  // Refuses characters written longer than needed, the surrogates and anything above 0x10FFFF.
  // Overlong two-byte forms were already refused by their lead byte.
  bool overlong = (length == 3 && code < 0x800) || (length == 4 && code < 0x10000);
  if (overlong || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
  return length;
}

}  // namespace

// Removes terminal control sequences and keeps the text. The index i is shared: the two helpers
// move it past a sequence and the main loop goes on from there. No byte adds more than one byte of
// output, so the reserved size is enough.
std::string PrintableText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  std::size_t i = 0;
  // A string that is never closed swallows the rest of the line.
  auto skipString = [&]() {
    // An OSC, DCS, SOS, PM or APC string: to its BEL, ST or ESC '\'.
    while (i < text.size()) {
      unsigned char c = static_cast<unsigned char>(text[i]);
      if (c == 0x07 || c == 0x9C) {
        ++i;
        return;
      }
      if (c == 0x1B) {
        i += (i + 1 < text.size() && text[i + 1] == '\\') ? 2 : 1;
        return;
      }
      char32_t code = 0;
      // Steps over whole characters, because a later byte of one can look like a terminator: the
      // Cyrillic "М" is 0xD0 0x9C, and its second byte must not end the string.
      std::size_t length = c >= 0x80 ? Utf8Length(text, i, code) : 0;
      i += length > 0 ? length : 1;
    }
  };
  auto skipCsi = [&]() {
    // Skips parameter and intermediate bytes, then one final byte: after ESC '[', "1;31mDX" loses
    // "1;31m" and leaves "DX". If no final byte follows, the main loop deals with what is there.
    while (i < text.size() && static_cast<unsigned char>(text[i]) >= 0x20 &&
           static_cast<unsigned char>(text[i]) <= 0x3F)
      ++i;
    if (i < text.size() && static_cast<unsigned char>(text[i]) >= 0x40 && static_cast<unsigned char>(text[i]) <= 0x7E)
      ++i;
  };
  while (i < text.size()) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (c >= 0x80) {
      // A whole UTF-8 character is text ("Grüße", "ПРИВЕТ"), kept as sent,
      // but for the C1 controls written as characters (U+0080 to U+009F),
      // which are dropped. Only a byte outside a valid sequence can be an
      // 8-bit control.
      char32_t code = 0;
      std::size_t length = Utf8Length(text, i, code);
      if (length > 0) {
        if (code >= 0xA0) out.append(text.substr(i, length));
        i += length;
        continue;
      }
    }
    // Steps past the byte before it is examined, so the helpers start just after the introducer
    // and the loop always advances.
    ++i;
    if (c == 0x1B) {
      // An ESC that ends the text is dropped, and there is no next byte to read.
      if (i == text.size()) break;
      unsigned char next = static_cast<unsigned char>(text[i]);
      if (next == '[') {
        ++i;
        skipCsi();
      } else if (next == ']' || next == 'P' || next == 'X' || next == '^' || next == '_') {
        ++i;
        skipString();
      } else {
        // The other escapes are optional intermediate bytes and one final byte: ESC "(B"
        // disappears as a whole.
        while (i < text.size() && static_cast<unsigned char>(text[i]) >= 0x20 &&
               static_cast<unsigned char>(text[i]) <= 0x2F)
          ++i;
        if (i < text.size() && static_cast<unsigned char>(text[i]) >= 0x30 &&
            static_cast<unsigned char>(text[i]) <= 0x7E)
          ++i;
      }
    } else if (c == 0x9B) {
      // The one-byte forms of ESC '[' here, and of the string introducers below, count only when
      // the byte begins no valid UTF-8 character, which was tested above.
      skipCsi();
    } else if (c == 0x9D || c == 0x90 || c == 0x98 || c == 0x9E || c == 0x9F) {
      skipString();
    } else if (c == '\t') {
      // One blank whatever the tab's width, so the words on either side stay apart.
      out += ' ';
    } else if (c < 0x20 || c == 0x7F || (c >= 0x80 && c < 0xA0)) {
      // other control bytes (a bell for an alert, a stray CR) are dropped
    } else if (c >= 0xA0) {
      out += '?';  // a byte of no valid UTF-8 character
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

// Each character becomes exactly one byte, so the size of the result is its width in columns:
// "Grüße" goes in as 7 bytes and comes out as 5.
std::string SpotTextToPc(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    auto c = static_cast<unsigned char>(text[i]);
    if (c < 0x80) {
      out += c >= 0x20 && c < 0x7F ? static_cast<char>(c) : '?';
      ++i;
      continue;
    }
    char32_t code = 0;
    std::size_t length = Utf8Length(text, i, code);
    // A byte that begins no valid character gives one '?' and is stepped over alone, so reading
    // picks up again at the next byte.
    std::uint8_t pc = length > 0 ? PcCharacterFor(code) : static_cast<std::uint8_t>('?');
    // The PC glyphs of the control codes (smileys, arrows) are not drawn from
    // a node's text: a control byte must never reach the screen as one.
    out += static_cast<char>(pc < 0x20 || pc == 0x7F ? '?' : pc);
    i += length > 0 ? length : 1;
  }
  return out;
}

// The line end is removed before the length is measured, so CR LF does not count towards
// LongestSpotLine, while escape sequences do, being removed later. The caller's spot changes only
// when the result is Spot.
SpotLineKind ParseSpotLine(std::string_view line, Spot& spot) {
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
  if (line.size() > LongestSpotLine) return SpotLineKind::TooLong;
  std::string text = PrintableText(line);
  if (ReadLive(text, spot) || ReadListing(text, spot)) return SpotLineKind::Spot;
  return SpotLineKind::NotSpot;
}

// 140255 becomes "14025.5". Expects a value that is not negative, since the remainder would carry
// a minus sign of its own.
std::string FrequencyText(std::int64_t tenths) {
  return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10);
}

// Expects 0 to 1439. For 754: 754 / 600 is 1, 12 % 10 is 2, 34 / 10 is 3 and 754 % 10 is 4, giving
// "1234Z". The last digit needs no % 60, because 60 is a multiple of 10.
std::string SpotTimeText(int minutes) {
  char text[6] = {static_cast<char>('0' + minutes / 600),
                  static_cast<char>('0' + minutes / 60 % 10),
                  static_cast<char>('0' + minutes % 60 / 10),
                  static_cast<char>('0' + minutes % 10),
                  'Z',
                  0};
  return text;
}

// Writes the layout that Form names, with the fields in the order the matching reader expects.
std::string SpotLineText(const Spot& spot) {
  std::string frequency = FrequencyText(spot.FrequencyTenths);
  if (spot.Form == SpotForm::Listing) {
    std::string line = std::string(frequency.size() < 9 ? 9 - frequency.size() : 0, ' ') + frequency + "  ";
    line += Padded(spot.Call, 11) + " ";
    std::string date;
    // Without a date the column is filled with blanks, so the time still stands in its place.
    if (spot.Date) {
      date = std::to_string(static_cast<unsigned>(spot.Date->day())) + "-" +
             std::string(MonthNames[static_cast<unsigned>(spot.Date->month()) - 1]) + "-" +
             std::to_string(static_cast<int>(spot.Date->year()));
    }
    // Set to the right in 11 columns: "4-Jan-2027" has 10 characters and gets one blank before it.
    line += std::string(date.size() < 11 ? 11 - date.size() : 0, ' ') + date + " " + SpotTimeText(spot.TimeUtc);
    line += "  " + Padded(spot.Comment, 28) + " <" + spot.Spotter + ">";
    return line;
  }
  // DXSpider's columns: the frequency ends at column 24, the call starts at
  // 27, the comment at 40, the time at 71; each field keeps a blank before
  // the next however long it is.
  std::string head = "DX de " + spot.Spotter + ":";
  // For the spotter W3LPL and "14025.0", head is 12 long and the frequency 7, so room is 24 - 12 -
  // 7 = 5. When the two do not fit, one blank is used; the subtraction would wrap round, being
  // unsigned.
  std::size_t room = head.size() + 1 + frequency.size() < 24 ? 24 - head.size() - frequency.size() : 1;
  std::string line = head + std::string(room, ' ') + frequency + "  " + Padded(spot.Call, 12) + " ";
  line += Padded(spot.Comment, 30) + " " + SpotTimeText(spot.TimeUtc);
  // Left out altogether when empty, so such a line ends with its time.
  if (!spot.Extra.empty()) line += " " + spot.Extra;
  return line;
}

}  // namespace tarvek

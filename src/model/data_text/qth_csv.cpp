#include "model/data_text/qth_csv.h"

#include <array>
#include <charconv>
#include <map>

#include "model/records/csv_line.h"
#include "model/records/record_fields.h"
#include "model/typed/plain_text.h"

namespace tarvek {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool IsPrefixCharacter(char c) { return IsDigit(c) || (c >= 'A' && c <= 'Z') || c == '/'; }

bool IsPrintableAscii(char c) { return c >= ' ' && c <= '~'; }

// What a spreadsheet's "CSV UTF-8" puts before the first line.
constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";

// What a line that looks empty may hold (the CR of a CR LF line end is taken off before).
constexpr std::string_view Blanks = " \t\r";

// A line that holds nothing but blanks, or only the separators of empty
// fields, as a spreadsheet saves an empty row (",,,").
bool IsBlankLine(std::string_view line) { return line.find_first_not_of(" \t\r,") == std::string_view::npos; }

// Whether nothing but blank lines stands in the text.
bool OnlyBlankLines(std::string_view text) { return text.find_first_not_of(" \t\r\n,") == std::string_view::npos; }

// The field without blanks around it, its letters in lower case.
std::string HeaderName(std::string_view field) {
  std::size_t first = field.find_first_not_of(Blanks);
  if (first == std::string_view::npos) return "";
  field = field.substr(first, field.find_last_not_of(Blanks) - first + 1);
  std::string name(field);
  for (char& c : name) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return name;
}

// Whether the line names the four columns in order, in capitals or small letters,
// blanks around the names allowed, as spreadsheets and editors leave them.
bool IsHeader(std::string_view line) {
  CsvLine header = SplitCsvLine(line);
  CsvLine expected = SplitCsvLine(QthCsvHeader);
  if (header.Error || header.Fields.size() != expected.Fields.size()) return false;
  for (std::size_t i = 0; i < header.Fields.size(); ++i) {
    if (HeaderName(header.Fields[i]) != expected.Fields[i]) return false;
  }
  return true;
}

// A text in double quotes for a message; a control byte in it is written as
// \xHH, so that the message cannot move the cursor or clear the user's
// terminal, and a long one is cut, so that the message stays one line.
std::string Quoted(std::string_view text) {
  static constexpr char Hex[] = "0123456789ABCDEF";
  constexpr std::size_t MostShown = 60;
  bool cut = text.size() > MostShown;
  if (cut) text = text.substr(0, MostShown);
  std::string quoted(1, '"');
  for (char c : text) {
    auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) {
      quoted += "\\x";
      quoted += Hex[byte >> 4];
      quoted += Hex[byte & 0x0F];
    } else {
      quoted += c;
    }
  }
  quoted += cut ? "...\"" : "\"";
  return quoted;
}

// The reason a prefix cannot be stored, if any.
std::optional<std::string> CheckPrefix(const std::string& prefix) {
  if (prefix.empty()) return "prefix is empty";
  if (prefix.size() > PrefixWidth) {
    return "prefix " + Quoted(prefix) + " is longer than " + std::to_string(PrefixWidth) + " characters";
  }
  for (char c : prefix) {
    if (!IsPrefixCharacter(c)) return "prefix " + Quoted(prefix) + " may hold only capital letters, digits and /";
  }
  return std::nullopt;
}

// The reason a place cannot be stored, if any. Trailing blanks would be lost
// in the padding, so they are refused rather than dropped.
std::optional<std::string> CheckPlace(const std::string& place) {
  if (place.empty()) return "place is empty";
  if (place.size() > PlaceWidth) {
    return "place " + Quoted(place) + " is longer than " + std::to_string(PlaceWidth) + " characters";
  }
  for (char c : place) {
    if (!IsPrintableAscii(c)) return "place " + Quoted(place) + " holds a character that is not printable ASCII";
  }
  if (place.front() == ' ' || place.back() == ' ') return "place " + Quoted(place) + " begins or ends with a blank";
  return std::nullopt;
}

// Reads one coordinate field and checks it lies within -limit..limit.
std::optional<std::string> ReadCoordinate(const std::string& text, const char* name, double limit, double& value) {
  std::optional<double> degrees = ParseDegrees(text);
  if (!degrees) return std::string(name) + " " + Quoted(text) + " is not a decimal number";
  if (*degrees < -limit || *degrees > limit) {
    return std::string(name) + " " + text + " is outside " + FormatDegrees(-limit) + ".." + FormatDegrees(limit);
  }
  value = *degrees;
  return std::nullopt;
}

}  // namespace

std::optional<double> ParseDegrees(std::string_view text) {
  std::string_view digits = text;
  if (!digits.empty() && (digits.front() == '-' || digits.front() == '+')) digits.remove_prefix(1);
  std::size_t point = digits.find('.');
  std::string_view whole = digits.substr(0, point);
  std::string_view fraction = point == std::string_view::npos ? std::string_view{} : digits.substr(point + 1);
  auto allDigits = [](std::string_view part) {
    for (char c : part) {
      if (!IsDigit(c)) return false;
    }
    return true;
  };
  if (whole.empty() || !allDigits(whole)) return std::nullopt;
  if (point != std::string_view::npos && (fraction.empty() || !allDigits(fraction))) return std::nullopt;
  // from_chars takes no plus sign; the grammar has been checked above.
  std::string_view number = text.front() == '+' ? text.substr(1) : text;
  double value = 0;
  auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value, std::chars_format::fixed);
  if (error != std::errc{} || end != number.data() + number.size()) return std::nullopt;
  return value;
}

std::string FormatDegrees(double degrees) {
  // Plain notation of the largest double needs over 300 digits.
  std::array<char, 512> buffer{};
  auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), degrees, std::chars_format::fixed);
  if (error != std::errc{}) return "nan";
  return std::string(buffer.data(), end);
}

QthCsv ParseQthCsv(std::string_view text) {
  QthCsv result;
  std::map<std::string, int> firstLineOfPrefix;
  int lineNumber = 0;
  std::size_t at = 0;
  auto fail = [&](std::string reason) {
    result.Records.clear();
    result.Error = QthCsvError{lineNumber, std::move(reason)};
    return result;
  };
  if (text.starts_with(ByteOrderMark)) text.remove_prefix(ByteOrderMark.size());
  while (at < text.size() || lineNumber == 0) {
    ++lineNumber;
    std::size_t end = text.find('\n', at);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(at, end - at);
    at = end + 1;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);

    if (lineNumber == 1) {
      if (!IsHeader(line)) return fail("the first line must be the header " + std::string(QthCsvHeader));
      continue;
    }
    if (IsBlankLine(line)) {
      // Editors and spreadsheets leave blank lines at the end: there they end the list.
      if (at >= text.size() || OnlyBlankLines(text.substr(at))) break;
      return fail("blank line; only the last lines of the list may be blank");
    }
    CsvLine csv = SplitCsvLine(line);
    if (csv.Error) return fail(*csv.Error);
    if (csv.Fields.size() != 4) {
      return fail("expected 4 fields (" + std::string(QthCsvHeader) + "), found " + std::to_string(csv.Fields.size()));
    }
    PrefixRecord record;
    record.Prefix = csv.Fields[0];
    record.Place = csv.Fields[1];
    if (auto reason = CheckPrefix(record.Prefix)) return fail(*reason);
    if (auto reason = CheckPlace(record.Place)) return fail(*reason);
    if (auto reason = ReadCoordinate(csv.Fields[2], "latitude", 90, record.Latitude)) return fail(*reason);
    if (auto reason = ReadCoordinate(csv.Fields[3], "longitude", 180, record.Longitude)) return fail(*reason);
    auto [seen, isNew] = firstLineOfPrefix.emplace(record.Prefix, lineNumber);
    if (!isNew) {
      return fail("duplicate prefix " + Quoted(record.Prefix) + " (first on line " + std::to_string(seen->second) +
                  ")");
    }
    result.Records.push_back(std::move(record));
  }
  return result;
}

std::string FormatQthCsv(const std::vector<PrefixRecord>& records) {
  std::string text(QthCsvHeader);
  text += '\n';
  for (const PrefixRecord& record : records) {
    text += QuoteCsvField(TrimTrailingBlanks(record.Prefix));
    text += ',';
    text += QuoteCsvField(TrimTrailingBlanks(record.Place));
    text += ',';
    text += FormatDegrees(record.Latitude);
    text += ',';
    text += FormatDegrees(record.Longitude);
    text += '\n';
  }
  return text;
}

std::string DescribeQthCsvError(std::string_view where, const QthCsvError& error) {
  return PrintableLine(where, QuotedPathWidth) + ":" + std::to_string(error.Line) + ": " + error.Reason;
}

}  // namespace tarvek

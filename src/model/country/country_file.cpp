#include "model/country/country_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <limits>

#include "model/typed/plain_text.h"

namespace tarvek {

namespace {

constexpr std::size_t HeaderFieldCount = 8;
constexpr std::size_t LongestEntryText = 64;
constexpr std::size_t LongestName = 64;
constexpr std::size_t LongestPrimaryPrefix = 16;
constexpr std::size_t MostEntities = std::numeric_limits<std::uint16_t>::max();
constexpr std::string_view VersionCall = "VER";
constexpr std::size_t VersionDigits = 8;
constexpr const char* TooLarge = "it is larger than 16 MB";

enum class ParseMode {
  Between,   // after a ';' or before the first header
  Entries,   // reading the entries of the last entity
  Skipping,  // the last header was broken: its entries are left out
};

struct ParseState {
  CountryTable& Table;
  ParseMode Mode = ParseMode::Between;
};

// An entry as read, before it goes into the table.
struct ReadEntry {
  bool Exact = false;
  std::string Text;
  std::uint8_t CqZone = 0;
  std::uint8_t ItuZone = 0;
  char Continent[2] = {0, 0};
  CountryEntryExtra Extra;
};

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsCapital(char c) { return c >= 'A' && c <= 'Z'; }
bool IsPrintable(char c) { return c >= ' ' && c <= '~'; }
char ToCapital(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// The blanks of a line of the file: spaces and tabs.
std::string_view Trim(std::string_view text) { return TrimBlanks(text, " \t"); }

// A whole field as a finite decimal number within bounds; a leading '+' is allowed.
bool ParseReal(std::string_view text, double low, double high, double& value) {
  text = Trim(text);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return false;
  const char* end = text.data() + text.size();
  auto [stop, error] = std::from_chars(text.data(), end, value);
  return error == std::errc() && stop == end && std::isfinite(value) && value >= low && value <= high;
}

bool ParseWhole(std::string_view text, int low, int high, int& value) {
  text = Trim(text);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return false;
  const char* end = text.data() + text.size();
  auto [stop, error] = std::from_chars(text.data(), end, value);
  return error == std::errc() && stop == end && value >= low && value <= high;
}

bool ParseZone(std::string_view text, int highest, std::uint8_t& zone) {
  int value = 0;
  if (!ParseWhole(text, 1, highest, value)) return false;
  zone = static_cast<std::uint8_t>(value);
  return true;
}

bool IsContinent(std::string_view text) { return text.size() == 2 && IsCapital(text[0]) && IsCapital(text[1]); }

bool ParsePosition(std::string_view text, double& latitude, double& longitude) {
  std::size_t slash = text.find('/');
  if (slash == std::string_view::npos) return false;
  return ParseReal(text.substr(0, slash), -90, 90, latitude) && ParseReal(text.substr(slash + 1), -180, 180, longitude);
}

// The eight colon-ended fields of a header line. rest is what follows the
// eighth colon (the start of the entries on an odd one-line entity), or empty
// when the line has fewer colons.
bool ParseHeader(std::string_view line, CountryEntity& entity, std::string_view& rest) {
  std::string_view fields[HeaderFieldCount];
  rest = {};
  for (auto& field : fields) {
    std::size_t colon = line.find(':');
    if (colon == std::string_view::npos) return false;
    field = Trim(line.substr(0, colon));
    line.remove_prefix(colon + 1);
  }
  rest = line;

  std::string_view name = fields[0];
  if (name.empty() || name.size() > LongestName || !std::all_of(name.begin(), name.end(), IsPrintable)) return false;
  std::uint8_t cqZone = 0;
  std::uint8_t ituZone = 0;
  if (!ParseZone(fields[1], 40, cqZone) || !ParseZone(fields[2], 90, ituZone)) return false;
  if (!IsContinent(fields[3])) return false;
  if (!ParseReal(fields[4], -90, 90, entity.Latitude) || !ParseReal(fields[5], -180, 180, entity.Longitude) ||
      !ParseReal(fields[6], -24, 24, entity.UtcOffset))
    return false;
  std::string_view primary = fields[7];
  entity.Dxcc = true;
  if (!primary.empty() && primary.front() == '*') {
    entity.Dxcc = false;
    primary.remove_prefix(1);
  }
  auto isPrefixCharacter = [](char c) { return IsPrintable(c) && !IsBlank(c); };
  if (primary.empty() || primary.size() > LongestPrimaryPrefix ||
      !std::all_of(primary.begin(), primary.end(), isPrefixCharacter))
    return false;

  entity.Name = name;
  entity.CqZone = cqZone;
  entity.ItuZone = ituZone;
  entity.Continent = fields[3];
  entity.PrimaryPrefix = primary;
  return true;
}

// One entry such as "=DL0ABC(14)[28]<52.5/-13.4>{EU}~1.0~".
bool ParseEntry(std::string_view token, ReadEntry& entry) {
  if (!token.empty() && token.front() == '=') {
    entry.Exact = true;
    token.remove_prefix(1);
  }
  std::size_t length = 0;
  while (length < token.size()) {
    char c = ToCapital(token[length]);
    if (!IsCapital(c) && !IsDigit(c) && c != '/') break;
    entry.Text += c;
    ++length;
  }
  if (entry.Text.empty() || entry.Text.size() > LongestEntryText) return false;
  token.remove_prefix(length);

  while (!token.empty()) {
    char opener = token.front();
    char closer = 0;
    switch (opener) {
      case '(': closer = ')'; break;
      case '[': closer = ']'; break;
      case '<': closer = '>'; break;
      case '{': closer = '}'; break;
      case '~': closer = '~'; break;
      default: return false;
    }
    std::size_t close = token.find(closer, 1);
    if (close == std::string_view::npos) return false;
    std::string_view inside = token.substr(1, close - 1);
    token.remove_prefix(close + 1);
    switch (opener) {
      case '(':
        if (!ParseZone(inside, 40, entry.CqZone)) return false;
        break;
      case '[':
        if (!ParseZone(inside, 90, entry.ItuZone)) return false;
        break;
      case '<':
        if (!ParsePosition(inside, entry.Extra.Latitude, entry.Extra.Longitude)) return false;
        entry.Extra.HasPosition = true;
        break;
      case '{':
        inside = Trim(inside);
        if (!IsContinent(inside)) return false;
        entry.Continent[0] = inside[0];
        entry.Continent[1] = inside[1];
        break;
      default:
        if (!ParseReal(inside, -24, 24, entry.Extra.UtcOffset)) return false;
        entry.Extra.HasUtcOffset = true;
        break;
    }
  }
  return true;
}

bool IsVersionCall(const ReadEntry& entry) {
  std::string_view text = entry.Text;
  return entry.Exact && text.size() == VersionCall.size() + VersionDigits && text.starts_with(VersionCall) &&
         std::all_of(text.begin() + VersionCall.size(), text.end(), IsDigit);
}

void AddEntry(CountryTable& table, const ReadEntry& read) {
  if (IsVersionCall(read)) {
    // The version is a pseudo call, not a station: it is kept only as the date.
    if (table.Version.empty()) table.Version = read.Text.substr(VersionCall.size());
    return;
  }
  CountryEntry entry;
  entry.TextOffset = static_cast<std::uint32_t>(table.Texts.size());
  entry.TextLength = static_cast<std::uint8_t>(read.Text.size());
  entry.Entity = static_cast<std::uint16_t>(table.Entities.size() - 1);
  entry.CqZone = read.CqZone;
  entry.ItuZone = read.ItuZone;
  entry.Continent[0] = read.Continent[0];
  entry.Continent[1] = read.Continent[1];
  if (read.Extra.HasPosition || read.Extra.HasUtcOffset) {
    entry.Extra = static_cast<std::int32_t>(table.Extras.size());
    table.Extras.push_back(read.Extra);
  }
  table.Texts += read.Text;
  (read.Exact ? table.ExactCalls : table.Prefixes).push_back(entry);
}

// The comma-separated entries of one line up to its ';'. When the last one is
// not known to be complete (the file ends in the middle of it) it is left out.
void ReadEntries(ParseState& state, std::string_view text, bool lastComplete) {
  if (state.Mode == ParseMode::Skipping) return;
  if (state.Mode == ParseMode::Between) {
    if (!Trim(text).empty()) ++state.Table.SkippedEntries;  // stray text outside any entity
    return;
  }
  while (true) {
    std::size_t comma = text.find(',');
    bool isLast = comma == std::string_view::npos;
    std::string_view token = Trim(isLast ? text : text.substr(0, comma));
    if (!token.empty()) {
      if (isLast && !lastComplete) {
        ++state.Table.SkippedEntries;
      } else {
        ReadEntry entry;
        if (ParseEntry(token, entry)) AddEntry(state.Table, entry);
        else ++state.Table.SkippedEntries;
      }
    }
    if (isLast) return;
    text.remove_prefix(comma + 1);
  }
}

void ReadLine(ParseState& state, std::string_view line, bool lineEnded) {
  line = Trim(line);
  if (line.empty() || line.front() == '#') return;
  CountryTable& table = state.Table;
  while (!line.empty()) {
    std::size_t semicolon = line.find(';');
    std::size_t colon = line.find(':');
    if (colon != std::string_view::npos && (semicolon == std::string_view::npos || colon < semicolon)) {
      // A header. An entity still open lost its ';': its entries so far stay.
      if (state.Mode == ParseMode::Entries) ++table.SkippedEntries;
      CountryEntity entity;
      std::string_view rest;
      if (ParseHeader(line, entity, rest) && table.Entities.size() < MostEntities) {
        table.Entities.push_back(std::move(entity));
        state.Mode = ParseMode::Entries;
      } else {
        ++table.SkippedEntries;
        state.Mode = ParseMode::Skipping;
      }
      line = Trim(rest);
      continue;
    }
    bool closed = semicolon != std::string_view::npos;
    ReadEntries(state, closed ? line.substr(0, semicolon) : line, closed || lineEnded);
    if (!closed) return;
    state.Mode = ParseMode::Between;
    line = Trim(line.substr(semicolon + 1));
  }
}

bool EntryDxcc(const CountryTable& table, const CountryEntry& entry) { return table.Entities[entry.Entity].Dxcc; }

// Sorts by text and keeps one entry per text. Where the file lists a text
// twice, the entry of a non-DXCC entity wins (it is the finer place: the file
// repeats such calls under the DXCC entity for readers that drop those
// entities), otherwise the first in the file.
void SortEntries(const CountryTable& table, std::vector<CountryEntry>& entries) {
  std::stable_sort(entries.begin(), entries.end(), [&](const CountryEntry& a, const CountryEntry& b) {
    std::string_view textA = EntryText(table, a);
    std::string_view textB = EntryText(table, b);
    if (textA != textB) return textA < textB;
    return !EntryDxcc(table, a) && EntryDxcc(table, b);
  });
  auto sameText = [&](const CountryEntry& a, const CountryEntry& b) {
    return EntryText(table, a) == EntryText(table, b);
  };
  entries.erase(std::unique(entries.begin(), entries.end(), sameText), entries.end());
  entries.shrink_to_fit();
}

const CountryEntry* FindText(const CountryTable& table, const std::vector<CountryEntry>& entries,
                             std::string_view text) {
  auto found = std::lower_bound(
      entries.begin(), entries.end(), text,
      [&](const CountryEntry& entry, std::string_view wanted) { return EntryText(table, entry) < wanted; });
  if (found == entries.end() || EntryText(table, *found) != text) return nullptr;
  return &*found;
}

// What stands under a name that is no plain file, in the words of the
// reason a load gives.
std::string NoPlainFile(mode_t mode) {
  if (S_ISDIR(mode)) return "it is a directory";
  if (S_ISFIFO(mode)) return "it is a FIFO, no plain file";
  if (S_ISSOCK(mode)) return "it is a socket, no plain file";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "it is a device, no plain file";
  return "it is no plain file";
}

// The whole text of a plain file, or the reason it cannot be had. What is
// no plain file is told from its stat and never opened (opening a device
// can act on it); the plain file is opened without waiting, and looked at
// once more, so that a FIFO put in its place meanwhile is not waited on.
std::string ReadCountryText(const std::filesystem::path& path, std::string& text) {
  const std::string unreadable = "it cannot be read";
  struct stat info {};
  if (stat(path.c_str(), &info) != 0) return errno == ELOOP ? "it is a symbolic link loop" : unreadable;
  if (!S_ISREG(info.st_mode)) return NoPlainFile(info.st_mode);
  int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return unreadable;
  std::string fault;
  if (fstat(fd, &info) != 0) {
    fault = unreadable;
  } else if (!S_ISREG(info.st_mode)) {
    fault = NoPlainFile(info.st_mode);
  } else if (static_cast<std::uintmax_t>(info.st_size) > CountryFileMaximumBytes) {
    fault = TooLarge;
  } else {
    text.reserve(static_cast<std::size_t>(info.st_size));
    char buffer[16 * 1024];
    while (fault.empty()) {
      ssize_t got = read(fd, buffer, sizeof buffer);
      if (got < 0 && errno == EINTR) continue;
      if (got < 0) fault = unreadable;
      if (got <= 0) break;
      text.append(buffer, static_cast<std::size_t>(got));
      // A file that grows while it is read is held to the same bound.
      if (text.size() > CountryFileMaximumBytes) fault = TooLarge;
    }
  }
  close(fd);
  if (!fault.empty()) text.clear();
  return fault;
}

}  // namespace

CountryFileLoad ParseCountryFile(std::string_view text) {
  CountryFileLoad load;
  CountryTable& table = load.Table;
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  ParseState state{table};
  std::size_t position = 0;
  while (position < text.size()) {
    std::size_t end = text.find_first_of("\r\n", position);
    bool lineEnded = end != std::string_view::npos;
    if (!lineEnded) end = text.size();
    ReadLine(state, text.substr(position, end - position), lineEnded);
    position = end + 1;
    if (lineEnded && text[end] == '\r' && position < text.size() && text[position] == '\n') ++position;
  }
  if (state.Mode == ParseMode::Entries) ++table.SkippedEntries;  // the last entity has no ';'

  SortEntries(table, table.Prefixes);
  SortEntries(table, table.ExactCalls);
  table.Texts.shrink_to_fit();
  for (const CountryEntry& entry : table.Prefixes)
    table.LongestPrefix = std::max<std::size_t>(table.LongestPrefix, entry.TextLength);

  load.Ok = !table.Entities.empty() && !(table.Prefixes.empty() && table.ExactCalls.empty());
  if (!load.Ok) load.Error = "it holds no country entries";
  return load;
}

CountryFileLoad LoadCountryFile(const std::filesystem::path& path) {
  std::string text;
  std::string fault = ReadCountryText(path, text);
  if (!fault.empty()) {
    CountryFileLoad failed;
    failed.Error = std::move(fault);
    return failed;
  }
  return ParseCountryFile(text);
}

std::string_view EntryText(const CountryTable& table, const CountryEntry& entry) {
  std::string_view texts = table.Texts;
  if (entry.TextOffset > texts.size()) return {};
  return texts.substr(entry.TextOffset, entry.TextLength);
}

const CountryEntry* FindExactCall(const CountryTable& table, std::string_view call) {
  return FindText(table, table.ExactCalls, call);
}

const CountryEntry* FindLongestPrefix(const CountryTable& table, std::string_view call) {
  for (std::size_t length = std::min(call.size(), table.LongestPrefix); length > 0; --length) {
    if (const CountryEntry* entry = FindText(table, table.Prefixes, call.substr(0, length))) return entry;
  }
  return nullptr;
}

bool IsListedPrefix(const CountryTable& table, std::string_view text) {
  return FindText(table, table.Prefixes, text) != nullptr;
}

}  // namespace tarvek

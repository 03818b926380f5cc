/*
 * Reads the zone text into a ZoneGrid that keeps its runs in two parallel arrays, RunColumn and
 * RunZone, with each row a span of them from RowBegin up to, not including, RowEnd. The header,
 * the names and the rows are taken in that order, because ParseRow checks zone numbers against the
 * names already listed and runs against the columns. The first fault ends the parse with "line:
 * reason", before which ParseZoneText puts the file's name.
 */
#include "model/data_text/zone_text.h"

#include <charconv>
#include <cmath>
#include <vector>

namespace tarvek {

namespace {

// A line's number in the text, comments counted, and a view of it that lasts no longer than the
// text.
struct Line {
  int Number = 0;
  std::string_view Text;
};

// The text's lines without comments and line ends, each with its number.
std::vector<Line> Lines(std::string_view text) {
  std::vector<Line> lines;
  int number = 0;
  while (!text.empty()) {
    std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    ++number;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    // Comments are dropped, but empty lines stay and count as names or rows.
    if (line.starts_with("#")) continue;
    lines.push_back({number, line});
  }
  return lines;
}

// The whole text must be one number: "12 " and "12x" fail. A minus sign passes, so callers check
// the range.
bool WholeNumber(std::string_view text, long& value) {
  if (text.empty()) return false;
  auto [end, failure] = std::from_chars(text.data(), text.data() + text.size(), value);
  return failure == std::errc() && end == text.data() + text.size();
}

// "name value" of a header line, the value as text.
bool Field(const std::vector<Line>& lines, std::size_t index, std::string_view name, std::string_view& value) {
  if (index >= lines.size()) return false;
  std::string_view text = lines[index].Text;
  if (!text.starts_with(name) || text.size() <= name.size() + 1 || text[name.size()] != ' ') return false;
  value = text.substr(name.size() + 1);
  return true;
}

// A piece of the text as a message quotes it: a byte that is no printable
// ASCII character as '?', at most 40 of them.
std::string Quoted(std::string_view piece) {
  std::string text = "\"";
  // Bytes above 0x7F become '?' whether char is signed or not: they come out below 0x20 or above
  // 0x7E.
  for (char c : piece.substr(0, 40)) text += c >= 0x20 && c <= 0x7E ? c : '?';
  return text + (piece.size() > 40 ? "...\"" : "\"");
}

std::nullopt_t Fail(std::string& error, int line, const std::string& reason) {
  error = std::to_string(line) + ": " + reason;
  return std::nullopt;
}

// One row's runs into the grid; "" when they are right, else why not.
std::string ParseRow(std::string_view text, ZoneGrid& grid) {
  // The column at which the next run starts, and so the sum of the runs taken.
  long column = 0;
  std::size_t at = 0;
  while (at < text.size()) {
    if (text[at] == ' ') {
      ++at;
      continue;
    }
    std::size_t end = text.find(' ', at);
    std::string_view run = text.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at);
    at = end == std::string_view::npos ? text.size() : end;
    std::size_t star = run.find('*');
    long zone = 0;
    long count = 1;
    // Without a star, substr takes the whole run and count stays 1; "7*" fails on its empty count.
    if (!WholeNumber(run.substr(0, star), zone) ||
        (star != std::string_view::npos && !WholeNumber(run.substr(star + 1), count))) {
      return Quoted(run) + " is no run (ZONE or ZONE*COUNT)";
    }
    // Names already holds the sea's entry at 0, so its size is one past the last valid number.
    if (zone < 0 || zone >= static_cast<long>(grid.Names.size()))
      return "zone " + std::to_string(zone) + " is not listed";
    // Compared with the columns left rather than added to column first, so a huge count cannot
    // overflow.
    if (count < 1 || count > grid.Columns - column) return "the runs do not add up to the columns";
    // Just the start is kept, as a run ends where the next begins: "0*3 5 2*4" in 8 columns stores
    // columns 0, 3, 4 and zones 0, 5, 2.
    grid.RunColumn.push_back(static_cast<std::uint16_t>(column));
    grid.RunZone.push_back(static_cast<std::uint16_t>(zone));
    column += count;
  }
  if (column != grid.Columns) return "the runs do not add up to the columns";
  return "";
}

}  // namespace

namespace {

// The grid, or nothing with "line: reason" in error.
std::optional<ZoneGrid> ParseZoneLines(std::string_view text, std::string& error) {
  std::vector<Line> lines = Lines(text);
  if (lines.empty() || lines[0].Text != "TARVEK zones") {
    return Fail(error, lines.empty() ? 1 : lines[0].Number, "the first line is not \"TARVEK zones\"");
  }
  ZoneGrid grid;
  std::string_view source, step, columns, rows, zones;
  long columnCount = 0, rowCount = 0, zoneCount = 0;
  if (!Field(lines, 1, "source", source)) return Fail(error, lines.size() > 1 ? lines[1].Number : 1, "no source line");
  if (!Field(lines, 2, "step", step)) return Fail(error, lines.size() > 2 ? lines[2].Number : 1, "no step line");
  if (!Field(lines, 3, "columns", columns) || !WholeNumber(columns, columnCount)) {
    return Fail(error, lines.size() > 3 ? lines[3].Number : 1, "no columns line");
  }
  if (!Field(lines, 4, "rows", rows) || !WholeNumber(rows, rowCount)) {
    return Fail(error, lines.size() > 4 ? lines[4].Number : 1, "no rows line");
  }
  if (!Field(lines, 5, "zones", zones) || !WholeNumber(zones, zoneCount)) {
    return Fail(error, lines.size() > 5 ? lines[5].Number : 1, "no zones line");
  }
  double stepDegrees = 0;
  auto [stepEnd, stepFailure] = std::from_chars(step.data(), step.data() + step.size(), stepDegrees);
  // Written as !(>=) so that a step of "nan" fails too. A step of 0.1 needs 3600 columns and 1800
  // rows; the tolerance takes up the rounding of such steps. At 0.01 or more there are at most
  // 36000 columns, which fit RunColumn's 16 bits.
  if (stepFailure != std::errc() || stepEnd != step.data() + step.size() || !(stepDegrees >= 0.01) ||
      std::fabs(columnCount * stepDegrees - 360) > 1e-9 || std::fabs(rowCount * stepDegrees - 180) > 1e-9) {
    return Fail(error, lines[2].Number, "the step, columns and rows do not cover the globe");
  }
  // The upper bound also keeps zone numbers within the 16 bits they are cast to.
  if (zoneCount < 1 || zoneCount >= 4096) return Fail(error, lines[5].Number, "the zones are no fitting number");
  grid.Source = std::string(source);
  grid.StepDegrees = stepDegrees;
  grid.Columns = static_cast<int>(columnCount);
  grid.Rows = static_cast<int>(rowCount);
  // An empty name holds place 0 for the sea, so that the first listed zone gets number 1.
  grid.Names.emplace_back();
  std::size_t index = 6;
  for (long zone = 0; zone < zoneCount; ++zone, ++index) {
    if (index >= lines.size()) return Fail(error, lines.back().Number, "the text ends within the zones' names");
    if (!IsZoneName(lines[index].Text)) {
      return Fail(error, lines[index].Number, Quoted(lines[index].Text) + " is no zone name");
    }
    grid.Names.emplace_back(lines[index].Text);
  }
  for (long row = 0; row < rowCount; ++row, ++index) {
    if (index >= lines.size()) return Fail(error, lines.back().Number, "the text ends within the rows");
    const Line& line = lines[index];
    // A repeated row adds no runs but shares the span above it, which may itself be a repeat. The
    // first row has no span to copy, and back() needs one.
    if (line.Text == "=") {
      if (row == 0) return Fail(error, line.Number, "the first row repeats none");
      grid.RowBegin.push_back(grid.RowBegin.back());
      grid.RowEnd.push_back(grid.RowEnd.back());
      continue;
    }
    // Taken before ParseRow appends, and RowEnd after: a first row of 3 runs spans 0 to 3, a "="
    // after it the same, and the next row begins at 3.
    grid.RowBegin.push_back(static_cast<std::uint32_t>(grid.RunColumn.size()));
    if (std::string reason = ParseRow(line.Text, grid); !reason.empty()) return Fail(error, line.Number, reason);
    grid.RowEnd.push_back(static_cast<std::uint32_t>(grid.RunColumn.size()));
  }
  // An empty line at the end counts as well; a final line end does not.
  if (index < lines.size()) return Fail(error, lines[index].Number, "a line after the last row");
  return grid;
}

}  // namespace

std::optional<ZoneGrid> ParseZoneText(std::string_view text, std::string& error, std::string_view name) {
  // On success error stays as the caller passed it, so the result tells whether the parse went
  // well.
  std::optional<ZoneGrid> grid = ParseZoneLines(text, error);
  if (!grid) {
    // The name as a message shows it: a byte that is no printable character as '?'.
    std::string shown;
    // Unlike in Quoted, bytes above 0x7F are kept, so a UTF-8 name stays readable; the cast keeps
    // them from comparing as negative.
    for (char c : name) shown += static_cast<unsigned char>(c) < 0x20 || c == 0x7F ? '?' : c;
    error = shown + ":" + error;
  }
  return grid;
}

}  // namespace tarvek

/*
 * Turns the text forms of land, shores and borders into one WorldData and stops at the first
 * fault, with the file and line in the error. Each text is first cut into numbered lines, so the
 * header fields sit at fixed indexes and what follows can be counted against them. The overload
 * with borders runs the one for land and shores first and adds to its world, so a fault in the
 * borders shows once the other two texts parse. Lines and fields are views into the caller's
 * texts; the sources are copied into strings before the world is returned.
 */
#include "model/data_text/world_text.h"

#include <charconv>
#include <vector>

namespace tarvek {

namespace {

// The text's lines without comments and line ends, each with its number.
struct Line {
  // Counted from 1 with comment lines included, so that a message names the line an editor shows.
  int Number = 0;
  // A view into the parsed text, good for as long as that text is.
  std::string_view Text;
};

std::vector<Line> Lines(std::string_view text) {
  std::vector<Line> lines;
  int number = 0;
  while (!text.empty()) {
    std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    // Without a line end the rest is the last line. A text that ends in '\n' gives no empty line
    // after it.
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    ++number;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    // Skipped after counting. An empty line is kept and takes up an index like any other.
    if (line.starts_with("#")) continue;
    lines.push_back({number, line});
  }
  return lines;
}

// The whole numbers of a line, separated by blanks; false on anything else.
bool Numbers(std::string_view text, std::vector<long>& numbers) {
  // An empty or blank line gives true with no numbers, so callers check the size too.
  numbers.clear();
  std::size_t at = 0;
  while (at < text.size()) {
    if (text[at] == ' ') {
      ++at;
      continue;
    }
    long value = 0;
    auto [end, failure] = std::from_chars(text.data() + at, text.data() + text.size(), value);
    // A number must end at a blank or at the text's end: "12x" and "1.5" fail, as does one too
    // large for a long.
    if (failure != std::errc() || (end != text.data() + text.size() && *end != ' ')) return false;
    numbers.push_back(value);
    at = static_cast<std::size_t>(end - text.data());
  }
  return true;
}

class Failure {
 public:
  Failure(std::string& error, const char* file) : error_(error), file_(file) {}
  // Returns nullopt so that a parser can set the error and leave in one statement.
  std::nullopt_t At(int line, const std::string& reason) {
    error_ = std::string(file_) + ":" + std::to_string(line) + ": " + reason;
    return std::nullopt;
  }

 private:
  std::string& error_;
  const char* file_;
};

// "name value" of a header line, the value as text.
bool Field(const std::vector<Line>& lines, std::size_t index, std::string_view name, std::string_view& value) {
  if (index >= lines.size()) return false;
  std::string_view text = lines[index].Text;
  // The length is tested before text[name.size()] is read, and at least one character must follow
  // the blank: "source " alone is no field.
  if (!text.starts_with(name) || text.size() <= name.size() + 1 || text[name.size()] != ' ') return false;
  value = text.substr(name.size() + 1);
  return true;
}

// The line number of a segment file's source line (the second that is no comment).
int SourceLine(std::string_view text) {
  std::vector<Line> lines = Lines(text);
  return lines.size() > 1 ? lines[1].Number : 1;
}

// A file of segments (shores or borders): its name line, "source S", "unit
// 0.01", "segments N", then N lines of a first point and the differences to
// each next one. False with the failure set when it is no such file.
bool ParseSegments(std::string_view text, std::string_view name, Failure& failure, std::string_view& source,
                   std::vector<ShoreLine>& segments) {
  std::vector<Line> lines = Lines(text);
  std::vector<long> numbers;
  std::string_view unit, count;
  if (lines.empty() || lines[0].Text != name) {
    // Dropping the 7 characters of "TARVEK " leaves the kind, as in "not a shores file"; name must
    // be at least that long.
    failure.At(lines.empty() ? 1 : lines[0].Number, "not a " + std::string(name.substr(7)) + " file");
    return false;
  }
  // Once all three are found, lines[2] and lines[3] exist and lines.size() - 4 below cannot wrap.
  if (!Field(lines, 1, "source", source) || !Field(lines, 2, "unit", unit) || !Field(lines, 3, "segments", count)) {
    failure.At(lines.size() > 1 ? lines[1].Number : 1, "the header needs source, unit and segments");
    return false;
  }
  if (unit != "0.01") {
    failure.At(lines[2].Number, "the unit must be 0.01");
    return false;
  }
  // The sign is tested before the cast, which would turn a negative count into a huge one.
  // "segments 2" needs 6 lines in all.
  if (!Numbers(count, numbers) || numbers.size() != 1 || numbers[0] < 0 ||
      static_cast<std::size_t>(numbers[0]) != lines.size() - 4) {
    failure.At(lines[3].Number, "segments is not the count of the lines that follow");
    return false;
  }
  for (std::size_t i = 4; i < lines.size(); ++i) {
    if (!Numbers(lines[i].Text, numbers) || numbers.size() < 4 || numbers.size() % 2 != 0) {
      failure.At(lines[i].Number, "a segment is pairs of numbers, two points at least");
      return false;
    }
    ShoreLine line;
    long longitude = 0;
    long latitude = 0;
    // Running sums: "1000 5000 10 -5" gives the points (1000, 5000) and (1010, 4995).
    for (std::size_t n = 0; n < numbers.size(); n += 2) {
      longitude += numbers[n];
      latitude += numbers[n + 1];
      if (longitude < -18000 || longitude > 18000 || latitude < -9000 || latitude > 9000) {
        failure.At(lines[i].Number, "a point lies off the globe");
        return false;
      }
      // Within 18000 either way the values fit 16 bits, so the casts lose nothing.
      line.push_back({static_cast<std::int16_t>(longitude), static_cast<std::int16_t>(latitude)});
    }
    segments.push_back(std::move(line));
  }
  return true;
}

}  // namespace

std::optional<WorldData> ParseWorldText(std::string_view landText, std::string_view shoresText,
                                        std::string_view bordersText, std::string& error) {
  std::optional<WorldData> world = ParseWorldText(landText, shoresText, error);
  if (!world) return world;
  Failure borders(error, "borders.txt");
  std::string_view source;
  // A failure can leave some segments in Borders, but the world is dropped with them.
  if (!ParseSegments(bordersText, "TARVEK borders", borders, source, world->Borders)) return std::nullopt;
  if (source.empty()) return borders.At(SourceLine(bordersText), "the source is empty");
  world->BorderSource = std::string(source);
  error.clear();
  return world;
}

std::optional<WorldData> ParseWorldText(std::string_view landText, std::string_view shoresText, std::string& error) {
  WorldData world;
  std::vector<long> numbers;

  Failure land(error, "land.txt");
  std::vector<Line> lines = Lines(landText);
  std::string_view source, step, columns, rows;
  if (lines.empty() || lines[0].Text != "TARVEK land")
    return land.At(lines.empty() ? 1 : lines[0].Number, "not a land file");
  if (!Field(lines, 1, "source", source) || !Field(lines, 2, "step", step) || !Field(lines, 3, "columns", columns) ||
      !Field(lines, 4, "rows", rows)) {
    return land.At(lines.size() > 1 ? lines[1].Number : 1, "the header needs source, step, columns and rows");
  }
  world.Source = std::string(source);
  long stepMicro = 0;
  // The one fraction taken: Numbers reads whole numbers alone, so "0.5" fails below.
  if (step == "0.1") {
    stepMicro = 100000;
  } else if (!Numbers(step, numbers) || numbers.size() != 1) {
    return land.At(lines[2].Number, "the step is no number");
  } else {
    stepMicro = numbers[0] * 1000000;
  }
  world.StepDegrees = stepMicro / 1e6;
  if (!Numbers(columns, numbers) || numbers.size() != 1 || numbers[0] < 2 || numbers[0] > 36001)
    return land.At(lines[3].Number, "columns is no count of nodes");
  world.Columns = static_cast<int>(numbers[0]);
  if (!Numbers(rows, numbers) || numbers.size() != 1 || numbers[0] < 2 || numbers[0] > 18001)
    return land.At(lines[4].Number, "rows is no count of nodes");
  world.Rows = static_cast<int>(numbers[0]);
  // From here on lines[5 + row] exists for each row.
  if (lines.size() != 5 + static_cast<std::size_t>(world.Rows))
    return land.At(lines.back().Number,
                   "the file holds " + std::to_string(lines.size() - 5) + " rows, not " + std::to_string(world.Rows));
  std::size_t nodes = static_cast<std::size_t>(world.Columns) * static_cast<std::size_t>(world.Rows);
  // One bit a node, rounded up to whole bytes: 10 nodes take 2. All start as water.
  world.LandBits.assign((nodes + 7) / 8, 0);
  std::size_t index = 0;
  for (int row = 0; row < world.Rows; ++row) {
    const Line& line = lines[5 + static_cast<std::size_t>(row)];
    if (!Numbers(line.Text, numbers) || numbers.empty()) return land.At(line.Number, "a row is lengths of runs");
    long sum = 0;
    for (std::size_t i = 0; i < numbers.size(); ++i) {
      if (numbers[i] < 0 || sum + numbers[i] > world.Columns)
        return land.At(line.Number, "the runs add up to more than the row");
      // Runs at odd places are land: "3 2 5" in 10 columns sets nodes 3 and 4. A row that begins
      // with land needs a first run of 0.
      if (i % 2 == 1) {
        for (long n = 0; n < numbers[i]; ++n) {
          std::size_t bit = index + static_cast<std::size_t>(sum + n);
          // Lowest bit first, rows packed without padding: with 10 columns, node 3 of the second
          // row is bit 13, so bit 5 of byte 1.
          world.LandBits[bit / 8] |= static_cast<std::uint8_t>(1 << (bit % 8));
        }
      }
      sum += numbers[i];
    }
    if (sum != world.Columns) return land.At(line.Number, "the runs add up to less than the row");
    index += static_cast<std::size_t>(world.Columns);
  }

  Failure shores(error, "shores.txt");
  std::string_view shoresSource;
  if (!ParseSegments(shoresText, "TARVEK shores", shores, shoresSource, world.Shores)) return std::nullopt;
  // Land and shores must name the same source; borders carry their own.
  if (shoresSource != world.Source) return shores.At(SourceLine(shoresText), "the source is not the land's");
  // Failure writes on a fault alone, so a message from an earlier call is cleared here.
  error.clear();
  return world;
}

}  // namespace tarvek

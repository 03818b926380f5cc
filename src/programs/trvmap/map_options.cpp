#include "programs/trvmap/map_options.h"

#include <charconv>

#include "model/typed/unit_setting.h"
#include "model/typed/utc_date.h"

namespace tarvek {

namespace {

// "WIDTHxHEIGHT" in pixels, each side within the pictures' limits.
std::optional<PictureSize> ReadPictureSize(const std::string& text) {
  std::size_t by = text.find_first_of("xX");
  if (by == std::string::npos) return std::nullopt;
  PictureSize size;
  auto side = [](std::string_view digits, int& value) {
    if (digits.empty() || digits.size() > 5 || digits.find_first_not_of("0123456789") != std::string_view::npos)
      return false;
    std::from_chars(digits.data(), digits.data() + digits.size(), value);
    return value >= SmallestPictureSide && value <= LargestPictureSide;
  };
  std::string_view whole = text;
  if (!side(whole.substr(0, by), size.Width) || !side(whole.substr(by + 1), size.Height)) return std::nullopt;
  return size;
}

}  // namespace

std::string ParseMapOptions(const std::vector<std::string>& arguments, const char* unitsVariable, MapOptions& options) {
  bool unitGiven = false;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    bool hasNext = i + 1 < arguments.size();
    if (argument == "-o" || argument == "--output") {
      if (!hasNext) return argument + " needs a file";
      options.Output = arguments[++i];
    } else if (argument == "--paper") {
      if (!hasNext) return "--paper needs a paper's name (a4, letter, a3, a2, tabloid...)";
      options.Paper = PaperNamed(arguments[++i]);
      if (!options.Paper)
        return "--paper takes a paper libpaper knows (a4, letter, a3, a2, a1, tabloid, ledger, legal; paperconf -a "
               "lists them), not \"" +
               arguments[i] + "\"";
      if (std::string small = PaperTooSmall(*options.Paper); !small.empty()) return "--paper " + small;
    } else if (argument == "--size") {
      if (!hasNext) return "--size needs WIDTHxHEIGHT in pixels (1920x1080)";
      options.Size = ReadPictureSize(arguments[++i]);
      if (!options.Size)
        return "--size takes WIDTHxHEIGHT in pixels, each side " + std::to_string(SmallestPictureSide) + " to " +
               std::to_string(LargestPictureSide) + " (1920x1080), not \"" + arguments[i] + "\"";
    } else if (argument == "--station") {
      if (!hasNext) return "--station needs LAT,LON or a grid locator";
      options.Station = arguments[++i];
    } else if (argument == "--path") {
      if (!hasNext) return "--path needs a prefix or a callsign";
      options.Path = arguments[++i];
    } else if (argument == "--grid") {
      options.Grid = true;
    } else if (argument == "--print") {
      options.Print = true;
    } else if (std::optional<RangeUnit> unit = UnitOption(argument)) {
      options.Unit = *unit;
      unitGiven = true;
    } else if (argument == "--night") {
      options.Night = true;
      // The moment is optional: a next argument that is one is taken.
      if (hasNext && !arguments[i + 1].starts_with("-")) {
        options.NightMoment = ParseUtcMinute(arguments[i + 1]);
        if (!options.NightMoment)
          return "--night takes a moment as YYYY-MM-DDTHH:MMZ, not \"" + arguments[i + 1] + "\"";
        ++i;
      }
    } else if (argument == "--help" || argument == "-h") {
      options.Help = true;
    } else if (argument == "--version") {
      options.Version = true;
    } else {
      return "unexpected argument " + argument;
    }
  }
  if (options.Size && options.Paper) return "--size and --paper do not go together: a picture has no paper";
  if (options.Size && options.Print) return "--size draws a picture (PNG or SVG); --print takes --paper";
  // --help and --version answer whatever the environment holds.
  if (!unitGiven && !options.Help && !options.Version) return ReadUnitsVariable(unitsVariable, options.Unit);
  return "";
}

}  // namespace tarvek

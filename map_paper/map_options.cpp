/*
 * Turns arguments into a MapOptions in one left-to-right pass; an empty string means success, and
 * any other result is an error message. Fields are set as their options are met, so a refusal
 * leaves the earlier ones changed. The units variable comes last, when no option chose the unit.
 */
#include "map_paper/map_options.h"

#include <cctype>

#include "forms/unit_setting.h"

std::optional<std::chrono::sys_seconds> ParseUtcMinute(std::string_view text) {
  // YYYY-MM-DDTHH:MMZ, every digit where it belongs.
  if (text.size() != 17 || text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' || text[16] != 'Z')
    return std::nullopt;
  // Gives -1 at the first character that is not a digit, which no real field can equal: "07" gives
  // 7, "+7" gives -1.
  auto number = [&](std::size_t at, std::size_t length) {
    int value = 0;
    for (std::size_t i = at; i < at + length; ++i) {
      if (!std::isdigit(static_cast<unsigned char>(text[i]))) return -1;
      value = value * 10 + (text[i] - '0');
    }
    return value;
  };
  int year = number(0, 4), month = number(5, 2), day = number(8, 2), hour = number(11, 2), minute = number(14, 2);
  // Negatives must be caught here, before the casts to unsigned below; month 13 or 30 February
  // gets past this and is refused by date.ok().
  if (year < 0 || month < 0 || day < 0 || hour < 0 || hour > 23 || minute < 0 || minute > 59) return std::nullopt;
  std::chrono::year_month_day date{std::chrono::year{year}, std::chrono::month{static_cast<unsigned>(month)},
                                   std::chrono::day{static_cast<unsigned>(day)}};
  if (!date.ok()) return std::nullopt;
  return std::chrono::sys_days{date} + std::chrono::hours{hour} + std::chrono::minutes{minute};
}

std::string ParseMapOptions(const std::vector<std::string>& arguments, const char* unitsVariable, MapOptions& options) {
  bool unitGiven = false;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    bool hasNext = i + 1 < arguments.size();
    if (argument == "-o" || argument == "--output") {
      if (!hasNext) return argument + " needs a file";
      options.Output = arguments[++i];
    } else if (argument == "--paper") {
      if (!hasNext) return "--paper needs a4 or letter";
      options.Paper = PaperNamed(arguments[++i]);
      if (!options.Paper) return "--paper takes a4 or letter, not \"" + arguments[i] + "\"";
    } else if (argument == "--print") {
      options.Print = true;
    } else if (std::optional<RangeUnit> unit = UnitOption(argument)) {
      options.Unit = *unit;
      // Keeps TARVEK_UNITS from being read, so a bad value there cannot fail a run that names its
      // unit.
      unitGiven = true;
    } else if (argument == "--night") {
      options.Night = true;
      // The moment is optional: a next argument that is one is taken.
      if (hasNext && !arguments[i + 1].starts_with("-")) {
        // A next argument without a leading dash must be a moment: "--night out.pdf" is refused,
        // while "--night --print" leaves --print for the next turn of the loop.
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
  // --help and --version answer whatever the environment holds.
  if (!unitGiven && !options.Help && !options.Version) return ReadUnitsVariable(unitsVariable, options.Unit);
  return "";
}

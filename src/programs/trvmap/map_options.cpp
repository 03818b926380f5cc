#include "programs/trvmap/map_options.h"

#include "model/typed/unit_setting.h"
#include "model/typed/utc_date.h"

namespace tarvek {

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
  // --help and --version answer whatever the environment holds.
  if (!unitGiven && !options.Help && !options.Version) return ReadUnitsVariable(unitsVariable, options.Unit);
  return "";
}

}  // namespace tarvek

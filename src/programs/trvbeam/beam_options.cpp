#include "programs/trvbeam/beam_options.h"

#include "model/typed/unit_setting.h"
#include "model/typed/utc_date.h"

namespace tarvek {

namespace {

std::optional<AnswerFormat> FormatNamed(std::string_view name) {
  if (name == "text") return AnswerFormat::Text;
  if (name == "csv") return AnswerFormat::Csv;
  if (name == "json") return AnswerFormat::Json;
  return std::nullopt;
}

}  // namespace

std::string ParseBeamOptions(const std::vector<std::string>& arguments, const char* unitsVariable,
                             BeamOptions& options) {
  bool unitGiven = false;
  bool optionsEnd = false;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    std::string argument = arguments[i];
    if (optionsEnd || argument.empty() || argument[0] != '-' || argument == "-") {
      options.Whats.push_back(argument);
      continue;
    }
    if (argument == "--") {
      optionsEnd = true;
      continue;
    }
    // --name=value, or --name value for the options that take one.
    std::optional<std::string> value;
    if (std::size_t equals = argument.find('='); argument.starts_with("--") && equals != std::string::npos) {
      value = argument.substr(equals + 1);
      argument.resize(equals);
    }
    auto takeValue = [&]() -> std::optional<std::string> {
      if (value) return value;
      if (i + 1 < arguments.size()) return arguments[++i];
      return std::nullopt;
    };
    bool takesValue = argument == "--station" || argument == "--format" || argument == "--date" ||
                      argument == "--turn" || argument == "--turn-long" || argument == "--cluster" ||
                      argument == "--in" || argument == "--band" || argument == "--count" || argument == "--filter";
    bool known = takesValue || argument == "--km" || argument == "--miles" || argument == "--sun" ||
                 argument == "--help" || argument == "-h" || argument == "--version" || argument == "--spots";
    if (!known) return "unknown option " + argument;
    if (value && !takesValue) return argument + " takes no value";
    if (argument == "--station") {
      value = takeValue();
      if (!value) return "--station needs a position (LAT,LON as trvsetup takes them) or a grid locator";
      options.Station = *value;
    } else if (argument == "--format") {
      value = takeValue();
      std::optional<AnswerFormat> format = value ? FormatNamed(*value) : std::nullopt;
      if (!format) return "--format takes text, csv or json" + (value ? ", not \"" + *value + "\"" : std::string());
      options.Format = *format;
    } else if (argument == "--date") {
      value = takeValue();
      options.Date = value ? ParseDay(*value) : std::nullopt;
      if (!options.Date)
        return "--date takes a day as YYYY-MM-DD" + (value ? ", not \"" + *value + "\"" : std::string());
      options.Sun = true;
    } else if (argument == "--turn" || argument == "--turn-long") {
      value = takeValue();
      if (!value) return argument + " needs what to turn to (a prefix, a callsign or a bearing)";
      if (options.Turn) return "only one --turn or --turn-long at a time";
      options.Turn = *value;
      options.TurnLong = argument == "--turn-long";
    } else if (std::optional<RangeUnit> unit = UnitOption(argument)) {
      options.Unit = *unit;
      unitGiven = true;
    } else if (argument == "--spots") {
      options.Spots = true;
    } else if (argument == "--cluster" || argument == "--in" || argument == "--band" || argument == "--filter") {
      value = takeValue();
      if (!value) return argument + " needs a value (see --help)";
      std::optional<std::string>& slot = argument == "--cluster" ? options.Cluster
                                         : argument == "--in"    ? options.In
                                         : argument == "--band"  ? options.BandText
                                                                 : options.Filter;
      slot = *value;
    } else if (argument == "--count") {
      value = takeValue();
      bool digits = value && !value->empty() && value->size() <= 12 &&
                    value->find_first_not_of("0123456789") == std::string::npos;
      if (!digits || std::stoll(*value) < 1)
        return "--count takes a number of spots, 1 or more" + (value ? ", not \"" + *value + "\"" : std::string());
      options.Count = std::stoll(*value);
    } else if (argument == "--sun") {
      options.Sun = true;
    } else if (argument == "--help" || argument == "-h") {
      options.Help = true;
    } else if (argument == "--version") {
      options.Version = true;
    } else {
      return "unknown option " + argument;
    }
  }
  if (options.Turn && !options.Whats.empty()) return "--turn takes the one place it names, and no other WHAT";
  bool spotOption = options.Cluster || options.In || options.BandText || options.Filter || options.Count;
  if (spotOption && !options.Spots) return "--cluster, --in, --band, --filter and --count go with --spots";
  if (options.Spots && (options.Turn || options.Sun)) return "--spots takes neither --turn nor --sun";
  // --help and --version answer whatever the environment holds.
  if (!unitGiven && !options.Help && !options.Version) return ReadUnitsVariable(unitsVariable, options.Unit);
  return "";
}

}  // namespace tarvek

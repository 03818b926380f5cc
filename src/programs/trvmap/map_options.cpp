#include "programs/trvmap/map_options.h"

#include "model/typed/command_line.h"
#include "model/typed/utc_date.h"

namespace tarvek {

namespace {

constexpr const char* Usage =
    "usage: trvmap [-o FILE] [--paper a4|letter] [--print] [--km|--miles] [--night [YYYY-MM-DDTHH:MMZ]]\n"
    "       trvmap --help | --version\n"
    "\n"
    "Draws the great-circle map of the world from the station in TRVMAIN.CFG (an\n"
    "azimuthal equidistant projection centred on it) with every prefix of QTH.DAT.\n"
    "\n"
    "  -o FILE        write the map to FILE: PDF, PNG or SVG by its ending\n"
    "                 (default TRVMAP.PDF in the current directory)\n"
    "  --paper NAME   a4 or letter (default: the system's paper, /etc/papersize)\n"
    "  --print        send the map (PDF) to the default print queue with lp;\n"
    "                 with -o it is written to FILE as well\n"
    "  --km, --miles  range rings every 5000 km, or every 2500 miles (default;\n"
    "                 TARVEK_UNITS=km or miles sets it too)\n"
    "  --night [WHEN] draw night and the grey line for WHEN (UTC) or now\n"
    "  --help         show this text\n"
    "  --version      show the version\n";

const ProgramRules Rules = {
    .Program = "trvmap",
    .Usage = Usage,
    .Options = {{"-o", OptionValue::Needed},
                {"--output", OptionValue::Needed},
                {"--paper", OptionValue::Needed},
                {"--print", OptionValue::None},
                {"--night", OptionValue::Optional}},
    .Units = UnitChoice::OptionsAndEnvironment,
    .TakesArguments = false,
};

// One of trvmap's own options into options: "" or what is wrong.
std::string TakeMapOption(std::string_view name, const std::optional<std::string>& value, MapOptions& options) {
  if (name == "-o" || name == "--output") {
    if (!value) return std::string(name) + " needs a file";
    options.Output = *value;
  } else if (name == "--paper") {
    if (!value) return "--paper needs a4 or letter";
    options.Paper = PaperNamed(*value);
    if (!options.Paper) return "--paper takes a4 or letter, not \"" + *value + "\"";
  } else if (name == "--print") {
    options.Print = true;
  } else if (name == "--night") {
    // The moment is optional: without one, now.
    options.Night = true;
    if (value) {
      options.NightMoment = ParseUtcMinute(*value);
      if (!options.NightMoment) return "--night takes a moment as YYYY-MM-DDTHH:MMZ, not \"" + *value + "\"";
    }
  }
  return "";
}

}  // namespace

int ReadMapOptions(const std::vector<std::string>& arguments, const char* unitsVariable, MapOptions& options,
                   std::FILE* out, std::FILE* err) {
  CommandLine line = ReadCommandLine(
      arguments, unitsVariable, Rules,
      [&options](std::string_view name, const auto& value) { return TakeMapOption(name, value, options); });
  options.Unit = line.Unit;
  return AnswerCommandLine(line, Rules, out, err);
}

}  // namespace tarvek

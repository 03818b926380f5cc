#include "programs/trvmain/trvmain_options.h"

#include "model/typed/unit_setting.h"

namespace tarvek {

namespace {

constexpr const char* Usage =
    "Usage: trvmain [--km | --miles]   (see README.DOC)\n"
    "Beam heading and range from your station to each call-sign prefix in QTH.DAT.\n"
    "  --km     every range in kilometres (as TARVEK_UNITS=km)\n"
    "  --miles  every range in statute miles, as without an option (TARVEK_UNITS=miles)\n";

int Written(std::FILE* out) {
  // Text that could not be written (a closed or full output) is no success.
  return std::fflush(out) == 0 && !std::ferror(out) ? 0 : 1;
}

}  // namespace

int ReadTrvmainOptions(const std::vector<std::string>& arguments, const char* unitsVariable, TrvmainOptions& options,
                       std::FILE* out, std::FILE* err) {
  if (arguments.size() == 1 && (arguments[0] == "--help" || arguments[0] == "--version")) {
    std::fputs(arguments[0] == "--help" ? Usage : "trvmain (TARVEK) 1.0\n", out);
    return Written(out);
  }
  bool unitGiven = false;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    if (std::optional<RangeUnit> unit = UnitOption(argument)) {
      options.Unit = *unit;
      unitGiven = true;
    } else {
      // After --help or --version, the next argument is the one that cannot stand.
      bool asksForText = argument == "--help" || argument == "--version";
      const std::string& unexpected = asksForText && i + 1 < arguments.size() ? arguments[i + 1] : argument;
      std::fprintf(err, "trvmain: unexpected argument '%s' (try --help)\n", unexpected.c_str());
      return 2;
    }
  }
  if (std::string fault = unitGiven ? "" : ReadUnitsVariable(unitsVariable, options.Unit); !fault.empty()) {
    std::fprintf(err, "trvmain: %s\n", fault.c_str());
    return 2;
  }
  return -1;
}

}  // namespace tarvek

/*
 * Hands trvmain's rules to the shared command-line reader and turns the result into a range unit
 * and a status for main.
 */
#include "programs/trvmain/trvmain_options.h"

#include "model/typed/command_line.h"

namespace tarvek {

namespace {

// Options is empty because trvmain adds none of its own: the four in the usage text are left to
// the shared reader.
const ProgramRules Rules = {
    .Program = "trvmain",
    .Usage =
        "Usage: trvmain [--km | --miles | --help | --version]   (see README.DOC)\n"
        "Beam heading and range from your station to each call-sign prefix in QTH.DAT.\n"
        "  --km       every range in kilometres (as TARVEK_UNITS=km)\n"
        "  --miles    every range in statute miles, the default (as TARVEK_UNITS=miles)\n"
        "  --help     show this text\n"
        "  --version  show the version\n",
    .Options = {},
    .Units = UnitChoice::OptionsAndEnvironment,
};

}  // namespace

int ReadTrvmainOptions(const std::vector<std::string>& arguments, const char* unitsVariable, TrvmainOptions& options,
                       std::FILE* out, std::FILE* err) {
  CommandLine line = ReadCommandLine(arguments, unitsVariable, Rules);
  // Copied whether or not the line holds a fault; main uses it only after a negative status.
  options.Unit = line.Unit;
  return AnswerCommandLine(line, Rules, out, err);
}

}  // namespace tarvek

// trvsetup: asks for the station's data and stores it in TRVMAIN.CFG, then starts trvmain.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "model/typed/command_line.h"
#include "programs/trvsetup/station_setup.h"
#include "system/terminal/terminal_program.h"

// The entry point stands outside the namespace and takes its names.
using namespace tarvek;

int main(int argc, char** argv) {
  // It takes no arguments. The trvmain started at the end takes the unit
  // from the environment: a value it would refuse is refused before the
  // first question.
  const ProgramRules rules = {
      .Program = "trvsetup",
      .Usage =
          "Usage: trvsetup [--help | --version]   (no other arguments; see README.DOC)\n"
          "Stores your station's name, place and position in TRVMAIN.CFG; starts trvmain.\n",
      .Options = {},
      .Units = UnitChoice::Environment,
  };
  CommandLine line = ReadCommandLine({argv + 1, argv + argc}, std::getenv("TARVEK_UNITS"), rules);
  if (int status = AnswerCommandLine(line, rules, stdout, stderr); status >= 0) return status;
  return RunOnTerminal("TRVSETUP", nullptr, nullptr, StationSetup);
}

// trvsetup: asks for the station's data and stores it in TRVMAIN.CFG, then starts trvmain.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "model/typed/unit_setting.h"
#include "programs/trvsetup/station_setup.h"
#include "runtime/console/program_arguments.h"
#include "system/terminal/terminal_program.h"

namespace tarvek {}  // namespace tarvek

// The entry point stands outside the namespace and takes its names.
using namespace tarvek;

int main(int argc, char** argv) {
  int status = HandleCommandLine(argc, argv, "trvsetup",
                                 "Stores your station's name, place and position in TRVMAIN.CFG; starts trvmain.");
  if (status >= 0) return status;
  // The trvmain started at the end takes the unit from the environment: a
  // value it would refuse is refused before the first question.
  RangeUnit unit = RangeUnit::Miles;
  if (std::string fault = ReadUnitsVariable(std::getenv("TARVEK_UNITS"), unit); !fault.empty()) {
    std::fprintf(stderr, "trvsetup: %s\n", fault.c_str());
    return 2;
  }
  return RunOnTerminal("TRVSETUP", nullptr, nullptr, StationSetup);
}

// trvsetup: asks for the station's data and stores it in TRVMAIN.CFG, then starts trvmain.
#include "console/program_arguments.h"
#include "setup/station_setup.h"
#include "terminal/terminal_program.h"

int main(int argc, char** argv) {
  int status = HandleCommandLine(argc, argv, "trvsetup",
                                 "Stores your station's name, place and position in TRVMAIN.CFG; starts trvmain.");
  if (status >= 0) return status;
  return RunOnTerminal("TRVSETUP", nullptr, nullptr, StationSetup);
}

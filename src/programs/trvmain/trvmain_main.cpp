// trvmain: the beam headings from the station in TRVMAIN.CFG to every prefix in QTH.DAT.
#include <cstdio>
#include <cstdlib>

#include "programs/trvmain/startup_sequence.h"
#include "programs/trvmain/trvmain_options.h"
#include "system/devices/alsa_speaker.h"
#include "system/devices/lp_printer.h"
#include "system/terminal/terminal_program.h"

// The entry point stands outside the namespace and takes its names.
using namespace tarvek;

int main(int argc, char** argv) {
  TrvmainOptions options;
  int status = ReadTrvmainOptions({argv + 1, argv + argc}, std::getenv("TARVEK_UNITS"), options, stdout, stderr);
  if (status >= 0) return status;
  // trvsetup, which trvmain may start and which starts trvmain again, keeps
  // the environment: the unit chosen goes with it.
  setenv("TARVEK_UNITS", options.Unit == RangeUnit::Kilometres ? "km" : "miles", 1);
  return RunOnTerminal("TRVMAIN", MakeSystemSpeaker(), std::make_unique<LpPrinterSink>(),
                       [&options] { StartupSequence(options.Unit); });
}

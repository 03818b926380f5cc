// trvmain: the beam headings from the station in TRVMAIN.CFG to every prefix in QTH.DAT.
#include "console/program_arguments.h"
#include "devices/alsa_speaker.h"
#include "devices/lp_printer.h"
#include "main/startup_sequence.h"
#include "terminal/terminal_program.h"

int main(int argc, char** argv) {
  int status = HandleCommandLine(argc, argv, "trvmain",
                                 "Beam heading and range from your station to each call-sign prefix in QTH.DAT.");
  if (status >= 0) return status;
  return RunOnTerminal("TRVMAIN", MakeSystemSpeaker(), std::make_unique<LpPrinterSink>(), StartupSequence);
}

// Turns the rotator that ROTATOR.CFG in the working directory names to a
// bearing, as the lookup page would, and prints the rotator's last line:
// once it has arrived, failed, or after the seconds given (15 by default).
// "(no rotator)" when there is no ROTATOR.CFG. Usage: rotator_try BEARING [SECONDS]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "system/rotator/rotator_config.h"
#include "system/rotator/rotator_line.h"
#include "system/rotator/rotator_session.h"

// The entry point stands outside the namespace and takes its names.
using namespace tarvek;

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: rotator_try BEARING [SECONDS]\n");
    return 2;
  }
  int bearing = std::atoi(argv[1]);
  int seconds = argc > 2 ? std::atoi(argv[2]) : 15;
  RotatorSetup setup = ReadRotatorConfig();
  if (setup.State == RotatorSetupState::None) {
    std::printf("(no rotator)\n");
    return 0;
  }
  if (setup.State == RotatorSetupState::Fault) {
    std::printf("%s\n", setup.Message.c_str());
    return 0;
  }
  RotatorSession session(setup.Config);
  session.Turn(bearing);
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  RotatorReport report = session.Poll();
  while (report.Step == RotatorStep::Turning && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    report = session.Poll();
  }
  std::printf("%s\n", RotatorReportLine(report).c_str());
  return 0;
}

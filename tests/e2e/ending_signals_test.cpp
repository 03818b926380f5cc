// trvmain and trvsetup in a real terminal, ended by a signal sent from
// outside while the terminal stays: every signal whose default is to end a
// program gives the terminal back first (settings, colours, cursor) and then
// ends the program by that same signal; the station file is never written.
#include <gtest/gtest.h>
#include <signal.h>

#include <string>

#include "program_terminal.h"

namespace {

const std::string TwoRecords = ChicagoStation() + std::string(98, 'S');

struct EndingCase {
  std::string Signal;   // the name kill -l gives it, RTMIN+n and RTMAX-n for the real-time signals
  std::string Program;  // where it is sent: trvsetup at its first question, trvmain at its menu
};

void PrintTo(const EndingCase& c, std::ostream* out) { *out << c.Program << " SIG" << c.Signal; }

int SignalNumber(const std::string& name) {
  if (name.starts_with("RTMIN")) return SIGRTMIN + (name.size() > 5 ? std::stoi(name.substr(5)) : 0);
  if (name.starts_with("RTMAX")) return SIGRTMAX + (name.size() > 5 ? std::stoi(name.substr(5)) : 0);
  static const std::pair<const char*, int> named[] = {
      {"HUP", SIGHUP},     {"TERM", SIGTERM},   {"USR1", SIGUSR1},     {"USR2", SIGUSR2}, {"ALRM", SIGALRM},
      {"VTALRM", SIGVTALRM}, {"PROF", SIGPROF}, {"XCPU", SIGXCPU},     {"XFSZ", SIGXFSZ}, {"PIPE", SIGPIPE},
      {"SYS", SIGSYS},     {"TRAP", SIGTRAP},   {"PWR", SIGPWR},       {"IO", SIGIO},     {"STKFLT", SIGSTKFLT}};
  for (const auto& [text, number] : named) {
    if (name == text) return number;
  }
  return 0;
}

class EndingSignals : public ::testing::TestWithParam<EndingCase> {
 protected:
  void SetUp() override {
    if (!TmuxSession::Available()) GTEST_FAIL() << "tmux is needed for the terminal tests";
  }
};

}  // namespace

TEST_P(EndingSignals, GiveTheTerminalBackThenEndByTheSameSignal) {
  const EndingCase& c = GetParam();
  int signalNumber = SignalNumber(c.Signal);
  ASSERT_GT(signalNumber, 0) << c.Signal;
  ProgramPlace place;
  std::string station = c.Program == "trvsetup" ? TwoRecords : ChicagoStation();
  place.WriteWork("TRVMAIN.CFG", station);
  TmuxSession tmux(place.Work.string());
  int pid = StartUnderPlainShell(tmux, place, c.Program);
  ASSERT_NE(pid, 0);
  if (c.Program == "trvsetup") {
    tmux.WaitFor([](const CapturedScreen& s) { return s.TextAt(8, 7, 6) == "Name? " && s.CursorVisible; });
    tmux.Type("Jo");
    ASSERT_TRUE(tmux.WaitForText("Name? Jo").Contains("Name? Jo"));
  } else {
    ASSERT_EQ(HighlightedItem(ReachMainMenu(tmux)), 1);
  }

  ASSERT_EQ(kill(pid, signalNumber), 0);
  EXPECT_TRUE(EndsWithin(pid, 5000)) << "SIG" << c.Signal << " ends the program";
  ExpectTerminalGivenBack(tmux, place, "status=" + std::to_string(128 + signalNumber) + "\n");
  EXPECT_EQ(place.ReadWork("TRVMAIN.CFG"), station) << "the station file stays as it was";
}

INSTANTIATE_TEST_SUITE_P(
    EverySignalThatEndsAProgram, EndingSignals,
    ::testing::Values(EndingCase{"HUP", "trvsetup"}, EndingCase{"HUP", "trvmain"}, EndingCase{"TERM", "trvsetup"},
                      EndingCase{"USR1", "trvsetup"}, EndingCase{"USR1", "trvmain"}, EndingCase{"USR2", "trvsetup"},
                      EndingCase{"ALRM", "trvsetup"}, EndingCase{"VTALRM", "trvsetup"},
                      EndingCase{"PROF", "trvsetup"}, EndingCase{"XCPU", "trvsetup"}, EndingCase{"XFSZ", "trvsetup"},
                      EndingCase{"PIPE", "trvsetup"}, EndingCase{"SYS", "trvsetup"}, EndingCase{"TRAP", "trvsetup"},
                      EndingCase{"PWR", "trvsetup"}, EndingCase{"IO", "trvsetup"}, EndingCase{"STKFLT", "trvsetup"},
                      EndingCase{"RTMIN", "trvsetup"}, EndingCase{"RTMIN+1", "trvsetup"},
                      EndingCase{"RTMIN", "trvmain"}, EndingCase{"RTMAX-1", "trvsetup"},
                      EndingCase{"RTMAX", "trvsetup"}),
    [](const ::testing::TestParamInfo<EndingCase>& info) {
      std::string name = info.param.Program + "_" + info.param.Signal;
      for (char& ch : name) {
        if (ch == '+') ch = 'p';
        if (ch == '-') ch = 'm';
      }
      return name;
    });

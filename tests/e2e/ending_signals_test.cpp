// trvmain and trvsetup in a real terminal, ended by a signal sent from
// outside while the terminal stays: every signal whose default is to end a
// program gives the terminal back first (settings, colours, cursor) and then
// ends the program by that same signal; the station file is never written.
#include <gtest/gtest.h>
#include <signal.h>

#include <string>

#include "tests/support/process_reading.h"
#include "tests/support/program_session.h"
#include "tests/support/trvmain_screen.h"

namespace tarvek {

namespace {

const std::string TwoRecords = ChicagoStation() + std::string(98, 'S');

struct EndingCase {
  std::string Name;  // the signal's name without SIG, as kill -l gives it
  int Signal;
  std::string Program;  // where it is sent: trvsetup at its first question, trvmain at its menu
};

void PrintTo(const EndingCase& c, std::ostream* out) { *out << c.Program << " SIG" << c.Name; }

using EndingSignals = TerminalTest<::testing::TestWithParam<EndingCase>>;

}  // namespace

TEST_P(EndingSignals, GiveTheTerminalBackThenEndByTheSameSignal) {
  const EndingCase& c = GetParam();
  ProgramPlace place;
  std::string station = c.Program == "trvsetup" ? TwoRecords : ChicagoStation();
  place.WriteWork("TRVMAIN.CFG", station);
  ProgramSession tmux(place);
  int pid = tmux.Start(c.Program, {.Way = Launch::UnderBash});
  ASSERT_NE(pid, 0);
  if (c.Program == "trvsetup") {
    tmux.WaitFor([](const CapturedScreen& s) { return s.TextAt(8, 7, 6) == "Name? " && s.CursorVisible; });
    tmux.Type("Jo");
    ASSERT_TRUE(tmux.WaitForText("Name? Jo").Contains("Name? Jo"));
  } else {
    ASSERT_EQ(HighlightedItem(ReachMainMenu(tmux)), 1);
  }

  ASSERT_EQ(kill(pid, c.Signal), 0);
  EXPECT_TRUE(EndsWithin(pid, 5000)) << "SIG" << c.Name << " ends the program";
  tmux.ExpectGivenBack("status=" + std::to_string(128 + c.Signal) + "\n");
  EXPECT_EQ(place.ReadWork("TRVMAIN.CFG"), station) << "the station file stays as it was";
}

INSTANTIATE_TEST_SUITE_P(
    EverySignalThatEndsAProgram, EndingSignals,
    ::testing::Values(EndingCase{"HUP", SIGHUP, "trvsetup"}, EndingCase{"HUP", SIGHUP, "trvmain"},
                      EndingCase{"TERM", SIGTERM, "trvsetup"}, EndingCase{"USR1", SIGUSR1, "trvsetup"},
                      EndingCase{"USR1", SIGUSR1, "trvmain"}, EndingCase{"USR2", SIGUSR2, "trvsetup"},
                      EndingCase{"ALRM", SIGALRM, "trvsetup"}, EndingCase{"VTALRM", SIGVTALRM, "trvsetup"},
                      EndingCase{"PROF", SIGPROF, "trvsetup"}, EndingCase{"XCPU", SIGXCPU, "trvsetup"},
                      EndingCase{"XFSZ", SIGXFSZ, "trvsetup"}, EndingCase{"PIPE", SIGPIPE, "trvsetup"},
                      EndingCase{"SYS", SIGSYS, "trvsetup"}, EndingCase{"TRAP", SIGTRAP, "trvsetup"},
                      EndingCase{"PWR", SIGPWR, "trvsetup"}, EndingCase{"IO", SIGIO, "trvsetup"},
                      EndingCase{"STKFLT", SIGSTKFLT, "trvsetup"}, EndingCase{"RTMIN", SIGRTMIN, "trvsetup"},
                      EndingCase{"RTMINp1", SIGRTMIN + 1, "trvsetup"}, EndingCase{"RTMIN", SIGRTMIN, "trvmain"},
                      EndingCase{"RTMAXm1", SIGRTMAX - 1, "trvsetup"}, EndingCase{"RTMAX", SIGRTMAX, "trvsetup"}),
    [](const ::testing::TestParamInfo<EndingCase>& info) { return info.param.Program + "_" + info.param.Name; });

}  // namespace tarvek

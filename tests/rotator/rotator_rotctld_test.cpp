// A real rotctld (hamlib's dummy rotator behind its network daemon) on a
// free loopback port, turned through the session and read back with rotctl.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cmath>
#include <vector>

#include "rotator_polling.h"
#include "rotator_processes.h"
#include "rotator_session.h"

namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;

// Faults come within a few seconds: each step waits about two at most.
constexpr milliseconds FaultLimit{8000};
// A Poll never holds its caller: it only looks at what the thread reported.
constexpr milliseconds PollLimit{500};

RotatorConfig Rotctld(const RotctldDaemon& daemon) {
  RotatorConfig config;
  config.Model = 2;
  config.Device = daemon.Address();
  return config;
}

std::string NothingAnswers(const RotctldDaemon& daemon) {
  return "Rotator: nothing answers at " + daemon.Address() + " (is rotctld running?)";
}

struct ReadBackCase {
  const char* Settings;  // the daemon's rotator
  int Bearing;
  double Azimuth;        // what rotctl reads back
};

class RotctldReadBack : public ::testing::TestWithParam<ReadBackCase> {};

TEST_P(RotctldReadBack, RotatorStandsAtTheBearingInItsOwnRange) {
  RotctldDaemon daemon(GetParam().Settings);
  ASSERT_TRUE(daemon.Running());
  RotatorSession session(Rotctld(daemon));
  session.Turn(GetParam().Bearing);
  Polled arrived = PollUntil(session, Settled, seconds(30));
  ASSERT_EQ(arrived.Report.Step, RotatorStep::Arrived) << arrived.Report.Message;
  EXPECT_EQ(arrived.Report.PositionBearing, GetParam().Bearing);
  std::optional<double> readBack = ReadBackAzimuth(daemon.Address());
  ASSERT_TRUE(readBack.has_value());
  EXPECT_NEAR(*readBack, GetParam().Azimuth, 0.01);
  EXPECT_LT(arrived.Longest, PollLimit);
}

INSTANTIATE_TEST_SUITE_P(Ranges, RotctldReadBack,
                         ::testing::Values(ReadBackCase{"", 10, 10}, ReadBackCase{"min_az=0,max_az=360", 7, 7},
                                           ReadBackCase{"min_az=-180,max_az=180", 350, -10}));

// After the daemon is killed the next turn tells so, in bounded time, and
// the program lives on (a write to the dead connection raises no SIGPIPE).
TEST(Rotctld, KilledDaemonIsToldAtTheNextTurn) {
  RotctldDaemon daemon;
  ASSERT_TRUE(daemon.Running());
  RotatorSession session(Rotctld(daemon));
  session.Turn(5);
  Polled arrived = PollUntil(session, Settled, seconds(30));
  ASSERT_EQ(arrived.Report.Step, RotatorStep::Arrived) << arrived.Report.Message;
  daemon.Kill();
  session.Turn(20);
  Polled failed = PollUntil(session, Settled, FaultLimit);
  ASSERT_EQ(failed.Report.Step, RotatorStep::Fault);
  EXPECT_EQ(failed.Report.Message, NothingAnswers(daemon));
  EXPECT_LT(failed.Longest, PollLimit);
  // A third try says the same.
  session.Turn(30);
  EXPECT_EQ(PollUntil(session, Settled, FaultLimit).Report.Message, NothingAnswers(daemon));
}

TEST(Rotctld, DaemonStartedAgainIsFoundAtTheNextTurn) {
  RotctldDaemon daemon;
  ASSERT_TRUE(daemon.Running());
  RotatorSession session(Rotctld(daemon));
  session.Turn(3);
  Polled arrived = PollUntil(session, Settled, seconds(30));
  ASSERT_EQ(arrived.Report.Step, RotatorStep::Arrived) << arrived.Report.Message;
  daemon.Kill();
  ASSERT_TRUE(daemon.Start());
  session.Turn(6);
  arrived = PollUntil(session, Settled, seconds(30));
  EXPECT_EQ(arrived.Report.Step, RotatorStep::Arrived) << arrived.Report.Message;
  EXPECT_EQ(arrived.Report.PositionBearing, 6);
}

TEST(Rotctld, NoDaemonIsToldAtOnce) {
  RotatorConfig config;
  config.Model = 2;
  int port = FreeLoopbackPort();
  config.Device = "127.0.0.1:" + std::to_string(port);
  RotatorSession session(config);
  session.Turn(90);
  Polled failed = PollUntil(session, Settled, FaultLimit);
  EXPECT_EQ(failed.Report.Message,
            "Rotator: nothing answers at 127.0.0.1:" + std::to_string(port) + " (is rotctld running?)");
}

// A port whose queue of connections is full drops the next one's request
// unanswered, as a host that is gone does: the connect waits as long as the
// system lets it, and the session gives it up at its limit for opening.
TEST(Rotctld, ConnectThatIsNeverAnsweredIsGivenUpAtTheOpenLimit) {
  int listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ASSERT_EQ(listen(listener, 0), 0);
  socklen_t length = sizeof address;
  getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
  // Connections that are never taken fill the queue.
  std::vector<int> waiting;
  for (int i = 0; i < 4; ++i) {
    int fd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    waiting.push_back(fd);
  }
  std::this_thread::sleep_for(milliseconds(200));
  RotatorConfig config;
  config.Model = 2;
  config.Device = "127.0.0.1:" + std::to_string(ntohs(address.sin_port));
  {
    RotatorSession session(config);
    session.Turn(90);
    Polled failed = PollUntil(session, Settled, FaultLimit);
    EXPECT_EQ(failed.Report.Message, "Rotator: " + config.Device + " gave no answer within 3 seconds");
    EXPECT_GE(failed.Took, RotatorOpenLimit);
    EXPECT_LT(failed.Longest, PollLimit);
  }
  for (int fd : waiting) close(fd);
  close(listener);
}

// A daemon that takes the connection but answers nothing (stopped) is given
// up after the timeout, whether it stops before the rotator is opened or
// between two turns; the caller is never held meanwhile.
TEST(Rotctld, DaemonThatStopsAnsweringIsGivenUpInBoundedTime) {
  {
    RotctldDaemon daemon;
    ASSERT_TRUE(daemon.Running());
    daemon.Stop();
    RotatorSession session(Rotctld(daemon));
    session.Turn(90);
    Polled failed = PollUntil(session, Settled, FaultLimit);
    EXPECT_EQ(failed.Report.Message, "Rotator: no answer from " + daemon.Address());
    EXPECT_LT(failed.Longest, PollLimit);
    daemon.Continue();
  }
  {
    RotctldDaemon daemon;
    ASSERT_TRUE(daemon.Running());
    RotatorSession session(Rotctld(daemon));
    session.Turn(2);
    Polled arrived = PollUntil(session, Settled, seconds(30));
  ASSERT_EQ(arrived.Report.Step, RotatorStep::Arrived) << arrived.Report.Message;
    daemon.Stop();
    session.Turn(40);
    Polled failed = PollUntil(session, Settled, FaultLimit);
    EXPECT_EQ(failed.Report.Message, "Rotator: no answer from " + daemon.Address());
    EXPECT_LT(failed.Longest, PollLimit);
    daemon.Continue();
  }
}

TEST(Rotctld, PositionTheDaemonsRotatorCannotTakeIsRefused) {
  struct Case {
    const char* Settings;
    int Bearing;
    const char* Message;
  };
  for (const Case& c : {Case{"min_el=10", 273, "Rotator refused 273 degrees: not a position it takes"},
                        Case{"min_az=-180,max_az=180,min_el=10", 273,
                             "Rotator refused 273 degrees (sent as -87): not a position it takes"},
                        Case{"min_az=0,max_az=180", 273, "Rotator cannot reach 273 degrees: it turns from 0 to 180"}}) {
    RotctldDaemon daemon(c.Settings);
    ASSERT_TRUE(daemon.Running());
    RotatorSession session(Rotctld(daemon));
    session.Turn(c.Bearing);
    Polled failed = PollUntil(session, Settled, FaultLimit);
    EXPECT_EQ(failed.Report.Step, RotatorStep::Fault);
    EXPECT_EQ(failed.Report.Message, c.Message);
  }
}

void Ignore(int) {}

// Signals are for the page's thread: while the session's thread waits on a
// daemon that does not answer, a signal sent to the program is there for the
// page's wait to take.
TEST(Rotctld, SignalsStayWithTheCallersThreadWhileTheRotatorIsWaitedOn) {
  RotctldDaemon daemon;
  ASSERT_TRUE(daemon.Running());
  daemon.Stop();
  struct sigaction quiet {};
  struct sigaction previous {};
  quiet.sa_handler = Ignore;
  sigaction(SIGUSR1, &quiet, &previous);
  {
    RotatorSession session(Rotctld(daemon));
    session.Turn(90);
    std::this_thread::sleep_for(milliseconds(300));  // the thread is in hamlib, waiting
    // Blocked here only now, after the session's thread was made: a signal
    // that thread took would never reach this wait.
    sigset_t usr1;
    sigset_t before;
    sigemptyset(&usr1);
    sigaddset(&usr1, SIGUSR1);
    pthread_sigmask(SIG_BLOCK, &usr1, &before);
    kill(getpid(), SIGUSR1);
    // Time for any thread that takes it to do so.
    std::this_thread::sleep_for(milliseconds(200));
    timespec wait{2, 0};
    EXPECT_EQ(sigtimedwait(&usr1, nullptr, &wait), SIGUSR1);
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
  }
  sigaction(SIGUSR1, &previous, nullptr);
  daemon.Continue();
}

// Leaving the page while the rotator is waited on does not wait for it.
TEST(Rotctld, EndingTheSessionDuringAWaitReturnsAtOnce) {
  RotctldDaemon daemon;
  ASSERT_TRUE(daemon.Running());
  daemon.Stop();
  auto began = std::chrono::steady_clock::now();
  {
    RotatorSession session(Rotctld(daemon));
    session.Turn(90);
    std::this_thread::sleep_for(milliseconds(300));
  }
  EXPECT_LT(std::chrono::steady_clock::now() - began, milliseconds(300) + PollLimit);
  daemon.Continue();
}

}  // namespace

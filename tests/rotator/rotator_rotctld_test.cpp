// A real rotctld (hamlib's dummy rotator behind its network daemon) on a
// free loopback port, turned through the session and read back with rotctl;
// and servers of other kinds listening where a rotctld is looked for.
#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <thread>
#include <vector>

#include "system/rotator/rotator_line.h"
#include "system/rotator/rotator_session.h"
#include "tests/rotator/rotator_polling.h"
#include "tests/rotator/rotator_processes.h"

namespace tarvek {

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
  double Azimuth;  // what rotctl reads back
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

// An antenna offset of 30 degrees: the dial reads 0 where the antenna
// points 30, so a turn to 40 sends the dial to 10, and the rotator's 10 is
// read as 40; 10 on a rotator of -180 to 180 is the dial's -20. (The dummy
// turns a few degrees a second: the turns are short.)
TEST(RotctldOffset, EveryBearingSentAndReadIsTheAntennas) {
  struct OffsetCase {
    const char* Settings;
    double Offset;
    int Bearing;
    double Dial;
  };
  const OffsetCase cases[] = {{"", 30, 40, 10}, {"min_az=-180,max_az=180", 30, 10, -20}, {"", -10, 5, 15}};
  for (const OffsetCase& c : cases) {
    RotctldDaemon daemon(c.Settings);
    ASSERT_TRUE(daemon.Running());
    RotatorConfig config = Rotctld(daemon);
    config.Offset = c.Offset;
    RotatorSession session(config);
    session.Turn(c.Bearing);
    Polled arrived = PollUntil(session, Settled, seconds(60));
    ASSERT_EQ(arrived.Report.Step, RotatorStep::Arrived) << arrived.Report.Message;
    EXPECT_EQ(arrived.Report.PositionBearing, c.Bearing);
    EXPECT_NEAR(arrived.Report.Azimuth, c.Dial, 0.01);
    std::optional<double> readBack = ReadBackAzimuth(daemon.Address());
    ASSERT_TRUE(readBack.has_value());
    EXPECT_NEAR(*readBack, c.Dial, 0.01);
  }
}

// Watch asks an idle rotator where it stands, opening it first: the map
// reads it once a second without turning it. A rotctld that is gone is a
// fault, and the next Watch opens it afresh.
TEST(RotctldWatch, ReadsWhereTheRotatorStandsWithoutATurn) {
  RotctldDaemon daemon;
  ASSERT_TRUE(daemon.Running());
  RotatorConfig config = Rotctld(daemon);
  config.Offset = 10;
  RotatorSession session(config);
  EXPECT_EQ(session.Poll().Step, RotatorStep::Idle);
  session.Watch();
  Polled read = PollUntil(
      session, [](const RotatorReport& report) { return report.PositionBearing.has_value(); }, seconds(10));
  ASSERT_TRUE(read.Reached) << read.Report.Message;
  EXPECT_EQ(read.Report.Step, RotatorStep::Idle);
  EXPECT_EQ(read.Report.PositionBearing, 10) << "the dummy stands at 0, the antenna 10 degrees on";
  EXPECT_LT(read.Longest, PollLimit);

  daemon.Kill();
  session.Watch();
  Polled fault = PollUntil(
      session, [](const RotatorReport& report) { return report.Step == RotatorStep::Fault; }, FaultLimit);
  ASSERT_TRUE(fault.Reached);
  EXPECT_FALSE(fault.Report.Message.empty());
  ASSERT_TRUE(daemon.Start());
  Polled again;
  for (int tries = 0; tries < 20 && !again.Reached; ++tries) {
    session.Watch();
    again = PollUntil(
        session, [](const RotatorReport& report) { return report.Step == RotatorStep::Idle && report.PositionBearing; },
        milliseconds(1000));
  }
  EXPECT_TRUE(again.Reached) << again.Report.Message;
}

// A TCP server on a free loopback port that is no rotctld, as an SSH, HTTP
// or mail server behaves to a client that speaks another protocol: it may
// greet each connection, answers each line it gets, and may hang up after
// that answer or at once. It serves any number of connections until it goes.
struct OtherServerBehaviour {
  const char* Name;
  std::string Greeting;  // sent as a connection is taken
  std::string Reply;     // sent for each line received
  bool Echo = false;     // each line is sent back as it came
  bool HangUpAfterReply = false;
  bool HangUpAtOnce = false;
};

class OtherServer {
 public:
  explicit OtherServer(OtherServerBehaviour behaviour) : behaviour_(std::move(behaviour)) {
    listener_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(listener_, 8) != 0)
      return;
    socklen_t length = sizeof address;
    getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    if (pipe2(stop_, O_CLOEXEC) != 0) return;
    serving_ = std::thread([this] { Serve(); });
  }
  ~OtherServer() {
    if (serving_.joinable()) {
      char byte = 0;
      EXPECT_EQ(write(stop_[1], &byte, 1), 1);
      serving_.join();
    }
    for (int fd : {listener_, stop_[0], stop_[1]})
      if (fd >= 0) close(fd);
  }
  OtherServer(const OtherServer&) = delete;
  OtherServer& operator=(const OtherServer&) = delete;

  std::string Address() const { return "127.0.0.1:" + std::to_string(port_); }

 private:
  void Send(int fd, const std::string& text) { send(fd, text.data(), text.size(), MSG_NOSIGNAL); }

  void Serve() {
    std::vector<int> clients;
    std::vector<std::string> pending;  // what each client sent since its last line end
    while (true) {
      std::vector<pollfd> waiting = {{stop_[0], POLLIN, 0}, {listener_, POLLIN, 0}};
      for (int fd : clients) waiting.push_back({fd, POLLIN, 0});
      if (poll(waiting.data(), waiting.size(), 1000) < 0) break;
      if (waiting[0].revents != 0) break;
      if (waiting[1].revents != 0) {
        int client = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (client >= 0 && behaviour_.HangUpAtOnce) {
          close(client);
        } else if (client >= 0) {
          Send(client, behaviour_.Greeting);
          clients.push_back(client);
          pending.emplace_back();
        }
      }
      for (std::size_t i = waiting.size(); i-- > 2;) {
        if (waiting[i].revents == 0) continue;
        std::size_t at = i - 2;
        char buffer[512];
        ssize_t got = recv(clients[at], buffer, sizeof buffer, 0);
        bool hangUp = got <= 0;
        if (got > 0) pending[at].append(buffer, static_cast<std::size_t>(got));
        std::size_t end;
        while (!hangUp && (end = pending[at].find('\n')) != std::string::npos) {
          Send(clients[at], behaviour_.Echo ? pending[at].substr(0, end + 1) : behaviour_.Reply);
          pending[at].erase(0, end + 1);
          hangUp = behaviour_.HangUpAfterReply;
        }
        if (hangUp) {
          close(clients[at]);
          clients.erase(clients.begin() + static_cast<std::ptrdiff_t>(at));
          pending.erase(pending.begin() + static_cast<std::ptrdiff_t>(at));
        }
      }
    }
    for (int fd : clients) close(fd);
  }

  OtherServerBehaviour behaviour_;
  int listener_ = -1;
  int port_ = 0;
  int stop_[2] = {-1, -1};
  std::thread serving_;
};

struct OtherServerCase {
  OtherServerBehaviour Behaviour;
  std::string Told;  // what the message says after "is no rotctld"
};

void PrintTo(const OtherServerCase& c, std::ostream* out) { *out << c.Behaviour.Name; }

class RotctldAddressAnswer : public ::testing::TestWithParam<OtherServerCase> {};

// What listens at the address takes the connection but is no rotctld: the
// fault says so, with the first words it answered (cut to the row), in about
// the time hamlib waits for one answer.
TEST_P(RotctldAddressAnswer, ServerOfAnotherKindIsToldAsNoRotctld) {
  OtherServer server(GetParam().Behaviour);
  RotatorConfig config;
  config.Model = 2;
  config.Device = server.Address();
  RotatorSession session(config);
  session.Turn(90);
  Polled failed = PollUntil(session, Settled, FaultLimit);
  ASSERT_EQ(failed.Report.Step, RotatorStep::Fault);
  std::string told = "Rotator: " + server.Address() + " answers, but is no rotctld " + GetParam().Told;
  std::string message = failed.Report.Message;
  EXPECT_EQ(message.substr(0, std::min(message.size(), told.size())), told);
  EXPECT_LE(message.size(), RotatorMessageWidth);
  EXPECT_TRUE(message.ends_with(")")) << message;
  EXPECT_LT(failed.Longest, PollLimit);
}

INSTANTIATE_TEST_SUITE_P(
    Servers, RotctldAddressAnswer,
    ::testing::Values(
        // Greets first, refuses what it gets and hangs up.
        OtherServerCase{{"Ssh", "SSH-2.0-OpenSSH_9.2p1 Debian-2+deb12u3\r\n", "Invalid SSH identification string.\r\n",
                         false, true},
                        "(\"SSH-2.0-"},
        // Answers the request that is no HTTP with an error and hangs up.
        OtherServerCase{
            {"Http", "", "HTTP/1.1 400 Bad Request\r\nContent-Length: 0\r\nConnection: close\r\n\r\n", false, true},
            "(\"HTTP/1.1 400"},
        // Greets, answers each line with an error and stays.
        OtherServerCase{{"Mail", "220 shack.example ESMTP\r\n", "500 5.5.2 Error: bad syntax\r\n"}, "(\"220 shack"},
        // Sends back what it gets.
        OtherServerCase{{"Echo", "", "", true}, "(\"\\dump_state"},
        // Takes the connection and closes it at once.
        OtherServerCase{{"HangsUp", "", "", false, false, true}, "(it hangs up)"}),
    [](const ::testing::TestParamInfo<OtherServerCase>& info) { return std::string(info.param.Behaviour.Name); });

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

// While the rotator is opened the row says so; once it is open, a turn is
// sent at once.
TEST(Rotctld, RowSaysOpeningUntilTheRotatorIsOpenThenSending) {
  RotctldDaemon daemon;
  ASSERT_TRUE(daemon.Running());
  daemon.Stop();  // takes the connection, answers only once continued
  RotatorSession session(Rotctld(daemon));
  session.Turn(90);
  EXPECT_EQ(RotatorReportLine(session.Poll()), "Rotator: opening " + daemon.Address() + " for 90 degrees");
  std::this_thread::sleep_for(milliseconds(400));
  EXPECT_EQ(RotatorReportLine(session.Poll()), "Rotator: opening " + daemon.Address() + " for 90 degrees");
  daemon.Continue();
  Polled sent = PollUntil(session, SentOrFailed, FaultLimit);
  ASSERT_TRUE(sent.Report.Sent) << sent.Report.Message;
  EXPECT_FALSE(sent.Report.Opening);
  session.Turn(120);
  std::string line = RotatorReportLine(session.Poll());
  EXPECT_TRUE(line == "Rotator: sending 120 degrees" || line.starts_with("Rotator: sent 120 degrees")) << line;
  EXPECT_EQ(PollUntil(session, Settled, seconds(30)).Report.Step, RotatorStep::Arrived);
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

}  // namespace tarvek

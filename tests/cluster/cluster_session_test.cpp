#include "system/cluster/cluster_session.h"

#include <poll.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "model/spots/spot_line.h"
#include "tests/rotator/rotator_processes.h"
#include "tests/support/cluster_node.h"
#include "tests/support/temp_directory.h"

namespace tarvek {

namespace {

using namespace std::chrono_literals;

ClusterConfig Loopback(int port) { return ClusterConfig{"127.0.0.1", port, "", 1}; }

// The session driven as a page drives it: one poll on its descriptor until
// its deadline, then a step, until done says so or the limit passes.
struct Drive {
  std::vector<std::string> Lines;
  int Wakeups = 0;
};

bool DriveUntil(ClusterSession& session, Drive& drive, const std::function<bool()>& done,
                std::chrono::seconds limit = 30s) {
  auto end = ClusterClock::now() + limit;
  while (!done()) {
    auto now = ClusterClock::now();
    if (now >= end) return false;
    auto until = std::min(ClusterDeadline(session), end);
    int timeout = static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(until - now).count());
    pollfd ready{ClusterDescriptor(session), ClusterPollEvents(session), 0};
    poll(&ready, ready.fd >= 0 ? 1 : 0, std::max(timeout, 0));
    ++drive.Wakeups;
    ClusterStep(session, ClusterClock::now(), drive.Lines);
  }
  return true;
}

bool HasLine(const Drive& drive, const std::string& part) {
  return std::any_of(drive.Lines.begin(), drive.Lines.end(),
                     [&](const std::string& line) { return line.find(part) != std::string::npos; });
}

int Spots(const Drive& drive) {
  int count = 0;
  for (const std::string& line : drive.Lines) {
    Spot spot;
    if (ParseSpotLine(line, spot) == SpotLineKind::Spot) ++count;
  }
  return count;
}

}  // namespace

// A DXSpider node: options refused, the call at its prompt, sh/dx/30 at the
// node's prompt, its answer and the live spots read; the 10 KiB line passed
// over whole and counted; nothing a terminal would obey comes through.
TEST(ClusterSession, LogsInAndReadsTheSpots) {
  TempDirectory dir("cluster");
  TestClusterNode node("dxspider", dir / "sent.log");
  ASSERT_TRUE(node.Running());
  ClusterSession session = StartCluster(Loopback(node.Port()), "N0CALL", ClusterClock::now());
  EXPECT_EQ(ClusterStateText(session, ClusterClock::now()), "connecting");
  Drive drive;
  ASSERT_TRUE(DriveUntil(session, drive, [&] { return HasLine(drive, "ZS1XX/MM"); })) << drive.Lines.size();
  EXPECT_EQ(session.State, ClusterState::Connected);
  EXPECT_EQ(ClusterStateText(session, ClusterClock::now()), "connected");
  EXPECT_EQ(ClusterDeadline(session), ClusterClock::time_point::max());  // quiet: nothing to wake for

  EXPECT_EQ(Spots(drive), 3 + 3 + 2 + 6);  // sh/dx's three, the live ones, the bell's and the escapes'
  EXPECT_TRUE(HasLine(drive, "N0CALL de NODE-1"));
  EXPECT_TRUE(HasLine(drive, "WWV de W0MU"));
  EXPECT_TRUE(HasLine(drive, "hi red"));
  EXPECT_FALSE(HasLine(drive, "xxxxxxxx"));
  EXPECT_FALSE(HasLine(drive, "owned"));
  EXPECT_EQ(session.LongLines, 1);
  for (const std::string& line : drive.Lines)
    for (char c : line) ASSERT_TRUE(c >= ' ' && c <= '~') << line;

  StopCluster(session);
  EXPECT_EQ(ClusterDescriptor(session), -1);
  // What the client said: DONT and WONT to each option, the call, sh/dx/30, bye.
  std::string sent;
  for (int i = 0; i < 50 && sent.find("bye") == std::string::npos; ++i) {
    std::this_thread::sleep_for(20ms);
    sent = ReadWholeFile(dir / "sent.log");
  }
  EXPECT_NE(sent.find("\\xff\\xfe\\x01"), std::string::npos) << sent;  // IAC DONT ECHO
  EXPECT_NE(sent.find("\\xff\\xfc\\x18"), std::string::npos) << sent;  // IAC WONT TERMINAL-TYPE
  EXPECT_NE(sent.find("\\xff\\xfe\\x03"), std::string::npos) << sent;  // IAC DONT SUPPRESS-GO-AHEAD
  EXPECT_NE(sent.find("\\xff\\xfc\\x1f"), std::string::npos) << sent;  // IAC WONT NAWS
  EXPECT_NE(sent.find("N0CALL\\r\\n"), std::string::npos) << sent;
  EXPECT_NE(sent.find("sh/dx/30\\r\\n"), std::string::npos) << sent;
  EXPECT_NE(sent.find("bye\\r\\n"), std::string::npos) << sent;
}

// A node that never prompts gets the call after a few seconds anyway.
TEST(ClusterSession, SendsTheCallWithoutAPrompt) {
  TestClusterNode node("silent");
  ASSERT_TRUE(node.Running());
  auto start = ClusterClock::now();
  ClusterSession session = StartCluster(Loopback(node.Port()), "W9XYZ", start);
  Drive drive;
  // The live spots, then sh/dx's answer: this node sends the spots before it reads the command.
  ASSERT_TRUE(DriveUntil(session, drive, [&] { return Spots(drive) >= 3 + 3 + 2 + 6; }));
  EXPECT_GE(session.LoginAt - start, ClusterPromptWait);
  EXPECT_TRUE(HasLine(drive, "Hello W9XYZ"));
  EXPECT_EQ(Spots(drive), 3 + 3 + 2 + 6);
}

// A password prompt and a refused login: one clear line each, and no more tries.
TEST(ClusterSession, PasswordAndRefusalStopWithOneLine) {
  struct Case {
    const char* Scenario;
    const char* Text;
  };
  for (const Case& c : {Case{"password", "the node asks a password for N0CALL: a registered call cannot log in here"},
                        Case{"refuse", "the node refused the login of N0CALL: Sorry N0CALL is not a valid callsign"}}) {
    TestClusterNode node(c.Scenario);
    ASSERT_TRUE(node.Running());
    ClusterSession session = StartCluster(Loopback(node.Port()), "N0CALL", ClusterClock::now());
    Drive drive;
    ASSERT_TRUE(DriveUntil(session, drive, [&] { return session.State == ClusterState::Stopped; })) << c.Scenario;
    EXPECT_EQ(ClusterStateText(session, ClusterClock::now()), c.Text);
    EXPECT_EQ(ClusterDescriptor(session), -1);
    EXPECT_EQ(ClusterDeadline(session), ClusterClock::time_point::max());
    EXPECT_EQ(session.Connections, 1);
  }
}

// The longest line is the same with CR LF as with LF: 4096 bytes before the
// line end are kept, 4097 passed over.
TEST(ClusterSession, TheLongestLineIsCountedWithoutItsLineEnd) {
  TestClusterNode node("longcrlf");
  ASSERT_TRUE(node.Running());
  ClusterSession session = StartCluster(Loopback(node.Port()), "N0CALL", ClusterClock::now());
  Drive drive;
  ASSERT_TRUE(DriveUntil(session, drive, [&] { return HasLine(drive, "K1END"); }));
  EXPECT_TRUE(HasLine(drive, " 1201Z"));
  EXPECT_TRUE(HasLine(drive, " 1202Z"));
  EXPECT_FALSE(HasLine(drive, " 1203Z"));
  EXPECT_EQ(session.LongLines, 1);
  for (const std::string& line : drive.Lines) {
    if (line.find(" 1202Z") == std::string::npos) continue;
    EXPECT_EQ(line.size(), ClusterLongestLine);
    Spot spot;
    EXPECT_EQ(ParseSpotLine(line, spot), SpotLineKind::Spot);
  }
}

// An IAC SB that never sees its IAC SE is dropped after 256 bytes: it
// costs the spots in those bytes, not every spot after it.
TEST(ClusterSession, AnEndlessSubnegotiationIsDropped) {
  TestClusterNode node("opensb");
  ASSERT_TRUE(node.Running());
  ClusterSession session = StartCluster(Loopback(node.Port()), "N0CALL", ClusterClock::now());
  Drive drive;
  ASSERT_TRUE(DriveUntil(
      session, drive, [&] { return HasLine(drive, "JA4ABC"); }, 15s))
      << Spots(drive);
  EXPECT_TRUE(HasLine(drive, "before sb"));
  EXPECT_FALSE(HasLine(drive, "JA0ABC"));  // inside the first 256 bytes
}

// A banner line that mentions a password is no password prompt: the login
// goes on and the spots come.
TEST(ClusterSession, ABannerThatMentionsAPasswordIsNoPrompt) {
  TestClusterNode node("setpassword");
  ASSERT_TRUE(node.Running());
  ClusterSession session = StartCluster(Loopback(node.Port()), "W9TST", ClusterClock::now());
  Drive drive;
  ASSERT_TRUE(DriveUntil(session, drive, [&] { return Spots(drive) == 1 || session.State == ClusterState::Stopped; }));
  EXPECT_EQ(session.State, ClusterState::Connected) << ClusterStateText(session, ClusterClock::now());
  EXPECT_TRUE(HasLine(drive, "set/password"));
}

// "The node is full, please try again later" and a close: not a refusal of
// the call but a dropped connection, tried again after the growing wait.
TEST(ClusterSession, ANodeThatIsFullIsTriedAgain) {
  TestClusterNode node("full");
  ASSERT_TRUE(node.Running());
  ClusterSession session = StartCluster(Loopback(node.Port()), "W9TST", ClusterClock::now());
  Drive drive;
  ASSERT_TRUE(DriveUntil(session, drive, [&] { return session.State == ClusterState::Waiting; }))
      << ClusterStateText(session, ClusterClock::now());
  EXPECT_EQ(ClusterStateText(session, ClusterClock::now()),
            "the node closed: Sorry, the node is full (1500 users), ple..., retrying in 5 s");
  ASSERT_TRUE(DriveUntil(session, drive, [&] { return session.Connections == 2; }));
  EXPECT_NE(session.State, ClusterState::Stopped);
}

// A node that drops mid-line: the cut line is not handed on, the status row
// says so, and the next try comes 5 s later.
TEST(ClusterSession, DroppedMidLineIsTriedAgain) {
  TempDirectory dir("cluster");
  TestClusterNode node("drop", dir / "sent.log");
  ASSERT_TRUE(node.Running());
  ClusterSession session = StartCluster(Loopback(node.Port()), "N0CALL", ClusterClock::now());
  Drive drive;
  ASSERT_TRUE(DriveUntil(session, drive, [&] { return session.State == ClusterState::Waiting; }));
  auto lost = ClusterClock::now();
  EXPECT_EQ(ClusterStateText(session, lost), "lost, retrying in 5 s");
  EXPECT_EQ(ClusterDescriptor(session), -1);
  EXPECT_TRUE(HasLine(drive, "JA1ABC"));
  EXPECT_FALSE(HasLine(drive, "VK2ABC"));  // the cut line
  EXPECT_EQ(Spots(drive), 1);
  ASSERT_TRUE(DriveUntil(session, drive, [&] { return session.Connections == 2; }));
  EXPECT_GE(ClusterClock::now() - lost, 4900ms);
  EXPECT_LE(drive.Wakeups, 40);  // slept through the wait
}

// Every try refused: the waits grow from 5 s to 5 min, never more than three
// tries in any minute. The clock is the test's own; the sockets are real.
TEST(ClusterSession, RetriesSlowlyOnARefusingPort) {
  int port = FreeLoopbackPort();
  auto now = ClusterClock::now();
  ClusterSession session = StartCluster(Loopback(port), "N0CALL", now);
  std::vector<ClusterClock::time_point> tries = {now};
  std::vector<std::chrono::seconds> waits;
  for (int round = 0; round < 12; ++round) {
    Drive drive;
    // The lookup runs on its thread in real time; the session is told the test's time.
    auto limit = ClusterClock::now() + 10s;
    while (session.State != ClusterState::Waiting && ClusterClock::now() < limit) {
      pollfd ready{ClusterDescriptor(session), ClusterPollEvents(session), 0};
      poll(&ready, ready.fd >= 0 ? 1 : 0, 100);
      ClusterStep(session, now, drive.Lines);
    }
    ASSERT_EQ(session.State, ClusterState::Waiting);
    if (round == 0) {
      EXPECT_EQ(ClusterStateText(session, now), "127.0.0.1:" + std::to_string(port) +
                                                    " refuses the connection (no node on that port), retrying in 5 s");
    }
    waits.push_back(std::chrono::duration_cast<std::chrono::seconds>(session.RetryAt - now));
    now = session.RetryAt;
    ClusterStep(session, now, drive.Lines);
    tries.push_back(now);
  }
  EXPECT_EQ(waits.front(), 5s);
  for (std::size_t i = 0; i + 3 < tries.size(); ++i) EXPECT_GE(tries[i + 3] - tries[i], 60s) << i;
  for (std::size_t i = 1; i < waits.size(); ++i) EXPECT_GE(waits[i], waits[i - 1] / 2) << i;
  EXPECT_EQ(waits.back(), 300s);
  EXPECT_LE(*std::max_element(waits.begin(), waits.end()), 300s);
}

// A name that cannot be found: one line, and tried again later.
TEST(ClusterSession, HostThatCannotBeFound) {
  ClusterSession session = StartCluster({"no-such-node.invalid", 7300, "", 1}, "N0CALL", ClusterClock::now());
  Drive drive;
  ASSERT_TRUE(DriveUntil(
      session, drive, [&] { return session.State == ClusterState::Waiting; }, 40s));
  std::string text = ClusterStateText(session, ClusterClock::now());
  EXPECT_TRUE(text.starts_with("no-such-node.invalid: no such host, retrying in ") ||
              text.starts_with("no-such-node.invalid: the name cannot be looked up now, retrying in ") ||
              text.starts_with("no-such-node.invalid: the name server does not answer, retrying in "))
      << text;
}

// One byte a second: the prompt and the spot put together whole, once, the
// session asleep between the bytes.
TEST(ClusterSession, ANodeThatSendsOneByteASecond) {
  TestClusterNode node("slow");
  ASSERT_TRUE(node.Running());
  ClusterSession session = StartCluster(Loopback(node.Port()), "N0CALL", ClusterClock::now());
  Drive drive;
  ASSERT_TRUE(DriveUntil(
      session, drive, [&] { return Spots(drive) == 1; }, 90s))
      << drive.Lines.size() << " lines, " << session.Pending << ", " << ClusterStateText(session, ClusterClock::now())
      << (drive.Lines.empty() ? "" : drive.Lines.back());
  EXPECT_EQ(drive.Lines.back(), "DX de A1A: 7010.0 K1ABC 1234Z");
  EXPECT_LE(drive.Wakeups, 60);  // about one a byte, and a few for the prompt's wait
}

// "login: " a byte a second: the prompt is answered once its colon is there,
// not at "login", and its blank is not glued to the front of the spot that
// follows with no line end between.
TEST(ClusterSession, ASlowPromptIsAnsweredWholeAndTheSpotAfterItKept) {
  TempDirectory dir("cluster");
  TestClusterNode node("slowlogin", dir / "sent.log");
  ASSERT_TRUE(node.Running());
  auto start = ClusterClock::now();
  ClusterSession session = StartCluster(Loopback(node.Port()), "N0CALL", start);
  Drive drive;
  ASSERT_TRUE(DriveUntil(
      session, drive, [&] { return Spots(drive) >= 1; }, 40s))
      << drive.Lines.size() << " lines, pending " << session.Pending;
  EXPECT_GE(session.LoginAt - start, 5s);  // the colon came after five bytes and five seconds
  ASSERT_GE(drive.Lines.size(), 1u);
  EXPECT_EQ(drive.Lines[0], "DX de W3LPL:     14025.0  JA1ABC       first after prompt             1234Z");
  EXPECT_EQ(ReadWholeFile(dir / "sent.log").find("connect\nb'N0CALL\\r\\n'"), 0u) << ReadWholeFile(dir / "sent.log");
}

}  // namespace tarvek

// The wait that also watches a descriptor: it ends with a key, with the
// descriptor ready (written to, closed), at its deadline or with a signal,
// and sleeps in between (one read of the backend for each wake).
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include "runtime/console/console.h"
#include "runtime/console/keys.h"
#include "tests/support/console_test.h"

namespace tarvek {

namespace {

// Gives a test a connected pair of sockets: the program watches ends[0], and the test plays the
// peer on ends[1]. The sockets are real while the time is the backend's.
class NetworkWait : public ConsoleTest {
 protected:
  void SetUp() override {
    ConsoleTest::SetUp();
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, ends), 0);
  }
  void TearDown() override {
    for (int end : ends) {
      if (end >= 0) close(end);
    }
    ConsoleTest::TearDown();
  }
  // The peer writes bytes after ms.
  void PeerWrites(int ms, std::string bytes) {
    // A script entry with no keys and no event: after ms its action runs, here a write. The bytes
    // are captured by value because the action runs after this method has returned.
    backend->Script.push_back(
        {"", ConsoleEvent::None, ms,
         [this, bytes] { ASSERT_EQ(write(ends[1], bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size())); }});
  }
  WatchedDescriptor Watched() const { return {ends[0], false}; }
  // -1 marks an end that isn't open. A test that closes an end itself must set it to -1, or
  // TearDown would close that number a second time.
  int ends[2] = {-1, -1};
};

}  // namespace

TEST_F(NetworkWait, EndsWithTheFirstOfKeyNetworkAndDeadline) {
  Type("a");
  PeerWrites(500, "DX de W3LPL: 14025.0 JA1ABC 1234Z\r\n");
  Pause(1000);
  std::vector<Wake> wakes;
  std::vector<std::int64_t> at;
  ProgramOutcome outcome = RunBody([&] {
    for (int i = 0; i < 3; ++i) {
      wakes.push_back(WaitForKeyOrNetwork(Watched(), 60000));
      at.push_back(backend->Now);
      if (wakes.back().Cause == WakeCause::Network) {
        char buffer[128];
        // The bytes must be read before the next wait, since a descriptor with unread data stays
        // ready and would end that wait at once.
        ASSERT_GT(read(ends[0], buffer, sizeof buffer), 0);
      }
    }
    // Nothing more comes: the deadline ends the wait, to the millisecond.
    std::int64_t before = backend->Now;
    wakes.push_back(WaitForKeyOrNetwork(Watched(), 250));
    at.push_back(backend->Now - before);
  });
  EXPECT_EQ(outcome.Status, 0);
  ASSERT_EQ(wakes.size(), 4u);
  EXPECT_EQ(wakes[0].Cause, WakeCause::Key);
  EXPECT_EQ(wakes[0].Key, "a");
  EXPECT_EQ(wakes[1].Cause, WakeCause::Network);
  EXPECT_EQ(at[1] - at[0], 500) << "the network woke it after the peer's 500 ms, not before";
  EXPECT_EQ(wakes[2].Cause, WakeCause::Deadline) << "the pause of 1000 ms runs into the wait's deadline";
  EXPECT_EQ(wakes[3].Cause, WakeCause::Deadline);
  EXPECT_EQ(at[3], 250);
}

TEST_F(NetworkWait, ADescriptorAlreadyReadyEndsTheWaitAtOnce) {
  ASSERT_EQ(write(ends[1], "x", 1), 1);
  Wake wake;
  ProgramOutcome outcome = RunBody([&] {
    std::int64_t before = backend->Now;
    // -1 sets no deadline, so a wait that missed the waiting byte would have nothing else to end
    // it.
    wake = WaitForKeyOrNetwork(Watched(), -1);
    EXPECT_EQ(backend->Now, before) << "no time passed";
  });
  EXPECT_EQ(outcome.Status, 0);
  EXPECT_EQ(wake.Cause, WakeCause::Network);
}

TEST_F(NetworkWait, APeerThatClosesWakesTheWait) {
  // The peer closes without writing. To the watching side that counts as ready too, because a read
  // would return at once with the end of the stream.
  backend->Script.push_back({"", ConsoleEvent::None, 30, [this] {
                               close(ends[1]);
                               ends[1] = -1;
                             }});
  Wake wake;
  ProgramOutcome outcome = RunBody([&] { wake = WaitForKeyOrNetwork(Watched(), -1); });
  EXPECT_EQ(outcome.Status, 0);
  EXPECT_EQ(wake.Cause, WakeCause::Network);
  char byte;
  EXPECT_EQ(read(ends[0], &byte, 1), 0) << "the end of the stream is there to be read";
}

TEST_F(NetworkWait, KeysTypedWhileTheNetworkWritesAreKeptForTheNextWait) {
  Type("b");
  // Both the key and the byte are there before the wait begins. The network is reported first, and
  // the key must not be lost with that wake.
  ASSERT_EQ(write(ends[1], "x", 1), 1);
  std::vector<Wake> wakes;
  ProgramOutcome outcome = RunBody([&] {
    wakes.push_back(WaitForKeyOrNetwork(Watched(), -1));
    char byte;
    // Takes the byte away, so that the second wait can end with the key.
    ASSERT_EQ(read(ends[0], &byte, 1), 1);
    wakes.push_back(WaitForKeyOrNetwork(Watched(), -1));
  });
  EXPECT_EQ(outcome.Status, 0);
  ASSERT_EQ(wakes.size(), 2u);
  EXPECT_EQ(wakes[0].Cause, WakeCause::Network);
  EXPECT_EQ(wakes[1].Cause, WakeCause::Key);
  EXPECT_EQ(wakes[1].Key, "b");
}

TEST_F(NetworkWait, CtrlBreakDuringTheWaitEndsTheProgram) {
  Pause(100);
  Signal(ConsoleEvent::Break);
  Type("x");  // the break report's key
  ProgramOutcome outcome = RunBody([&] { WaitForKeyOrNetwork(Watched(), -1); });
  EXPECT_EQ(outcome.Status, 130);
}

TEST_F(NetworkWait, WithNoDescriptorItIsAWaitForAKey) {
  Pause(200);
  Press({KeyEnter});
  Wake wake;
  // An empty descriptor leaves the key and the deadline as causes; the key at 200 ms comes well
  // before the 5000.
  ProgramOutcome outcome = RunBody([&] { wake = WaitForKeyOrNetwork({}, 5000); });
  EXPECT_EQ(outcome.Status, 0);
  EXPECT_EQ(wake.Cause, WakeCause::Key);
  EXPECT_EQ(wake.Key, KeyEnter);
}

}  // namespace tarvek

// The connection's state on the head row: the moment of a retry by the UTC
// clock (no countdown), and for a problem a short form with the problem in
// full for a row of its own.
#include <gtest/gtest.h>

#include "screens/spots_page/spots_view.h"

namespace tarvek {

namespace {

using namespace std::chrono;

// 04:30:40 UTC, a little into the second.
system_clock::time_point UtcAt() {
  return sys_days{year{2027} / January / 4} + hours(4) + minutes(30) + seconds(40) + milliseconds(300);
}

ClusterSession Session(ClusterState state, const std::string& problem, ClusterClock::time_point retryAt) {
  ClusterSession session;
  session.State = state;
  session.Problem = problem;
  session.RetryAt = retryAt;
  return session;
}

}  // namespace

TEST(SpotsState, ARetryIsSaidByItsMomentAndTheProblemByAShortForm) {
  ClusterClock::time_point now{seconds(1000)};
  struct Case {
    ClusterState State;
    std::string Problem;
    ClusterClock::duration RetryIn;
    std::string Whole, Short, Detail;
  };
  const std::string refused = "127.0.0.1:7300 refuses the connection (no node on that port)";
  const std::string password = "the node asks a password for W9XYZ: a registered call cannot log in here";
  const std::string host = "nosuchhost.invalid: no such host";
  const Case cases[] = {
      {ClusterState::Waiting, "lost", seconds(25), "lost, retry at 04:31:06Z", "", ""},
      {ClusterState::Waiting, "", milliseconds(24500), "lost, retry at 04:31:06Z", "", ""},
      {ClusterState::Waiting, "lost: Connection reset by peer", seconds(5),
       "lost: Connection reset by peer, retry at 04:30:46Z", "lost, retry at 04:30:46Z",
       "lost: Connection reset by peer"},
      {ClusterState::Waiting, refused, seconds(20), refused + ", retry at 04:31:01Z", "refused, retry at 04:31:01Z",
       refused},
      {ClusterState::Waiting, host, seconds(-3), host + ", retry at 04:30:41Z", "no such host, retry at 04:30:41Z",
       host},
      {ClusterState::Stopped, password, seconds(0), password, "password asked", password},
      {ClusterState::Connected, "", seconds(0), "connected", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Whole);
    SpotsState state = PageClusterState(Session(c.State, c.Problem, now + c.RetryIn), now, UtcAt());
    EXPECT_EQ(state.Whole, c.Whole);
    EXPECT_EQ(state.Short, c.Short);
    EXPECT_EQ(state.Detail, c.Detail);
  }
  // The moment stays put as the clocks go on: nothing counts down.
  ClusterSession waiting = Session(ClusterState::Waiting, "lost", now + seconds(25));
  EXPECT_EQ(PageClusterState(waiting, now + seconds(10), UtcAt() + seconds(10)).Whole, "lost, retry at 04:31:06Z");
}

}  // namespace tarvek

// hamlib's dummy rotator (model 1) in this process, with its azimuth range
// set by hamlib's own settings min_az and max_az.
#include <gtest/gtest.h>

#include <cmath>

#include "system/rotator/rotator_session.h"
#include "tests/rotator/rotator_polling.h"

namespace tarvek {

namespace {

using std::chrono::seconds;

// Builds the configuration in memory, without a file. The limits travel as name and value texts,
// so -180 is handed over as "-180.000000".
RotatorConfig Dummy(double minAzimuth, double maxAzimuth) {
  RotatorConfig config;
  config.Model = 1;
  config.Settings = {{"min_az", std::to_string(minAzimuth)}, {"max_az", std::to_string(maxAzimuth)}};
  return config;
}

// Bearing is what the session is asked for, and Azimuth is the number expected to reach the
// rotator for it within the limits.
struct DummyCase {
  double MinAzimuth;
  double MaxAzimuth;
  int Bearing;
  double Azimuth;
};

class DummyRotatorRange : public ::testing::TestWithParam<DummyCase> {};

// hamlib takes the azimuth only inside the rotator's range, and the dummy
// then turns towards it: the way it goes shows the number it was given.
TEST_P(DummyRotatorRange, BearingIsTakenInTheRotatorsRangeAndTurnedTo) {
  const DummyCase& c = GetParam();
  RotatorSession session(Dummy(c.MinAzimuth, c.MaxAzimuth));
  session.Turn(c.Bearing);
  // The wait also ends on a fault, so a refused turn fails at the next line with its message and
  // does not use up the ten seconds.
  Polled sent = PollUntil(session, SentOrFailed, seconds(10));
  ASSERT_TRUE(sent.Report.Sent) << sent.Report.Message;
  EXPECT_EQ(sent.Report.Bearing, c.Bearing);
  EXPECT_DOUBLE_EQ(sent.Report.Azimuth, c.Azimuth);
  EXPECT_DOUBLE_EQ(sent.Report.MinAzimuth, c.MinAzimuth);
  EXPECT_DOUBLE_EQ(sent.Report.MaxAzimuth, c.MaxAzimuth);

  // The dummy turns 6 degrees a second from 0.
  Polled moving = PollUntil(
      session,
      [](const RotatorReport& r) { return r.Step != RotatorStep::Turning || std::fabs(r.Position.value_or(0)) >= 3; },
      seconds(10));
  // The wait ends once the rotator is 3 degrees from 0, about half a second at this speed, or has
  // stopped turning. A target nearer than that, such as -1 for bearing 359, ends by arriving.
  ASSERT_NE(moving.Report.Step, RotatorStep::Fault) << moving.Report.Message;
  ASSERT_TRUE(moving.Report.Position.has_value());
  // The dummy already stands at 0, so it arrives without moving and there is no direction to
  // check.
  if (c.Azimuth == 0) {
    EXPECT_EQ(moving.Report.Step, RotatorStep::Arrived);
    EXPECT_EQ(*moving.Report.Position, 0);
  } else {
    // The sign shows which number was taken: bearing 273 sent as -87 takes the position below 0,
    // while 273 would take it above.
    EXPECT_EQ(std::signbit(*moving.Report.Position), std::signbit(c.Azimuth)) << *moving.Report.Position;
    // The rotator may still be on its way but must not have gone past its target.
    EXPECT_LE(std::fabs(*moving.Report.Position), std::fabs(c.Azimuth));
  }
}

INSTANTIATE_TEST_SUITE_P(ZeroTo360, DummyRotatorRange,
                         ::testing::Values(DummyCase{0, 360, 0, 0}, DummyCase{0, 360, 90, 90},
                                           DummyCase{0, 360, 180, 180}, DummyCase{0, 360, 273, 273},
                                           DummyCase{0, 360, 359, 359}));

INSTANTIATE_TEST_SUITE_P(MinusOneEightyTo180, DummyRotatorRange,
                         ::testing::Values(DummyCase{-180, 180, 0, 0}, DummyCase{-180, 180, 90, 90},
                                           DummyCase{-180, 180, 180, 180}, DummyCase{-180, 180, 273, -87},
                                           DummyCase{-180, 180, 359, -1}));

TEST(DummyRotator, ArrivesAndReportsWhereItStandsAsABearing) {
  RotatorSession session(Dummy(-180, 180));
  session.Turn(355);
  Polled arrived = PollUntil(session, Settled, seconds(20));
  ASSERT_EQ(arrived.Report.Step, RotatorStep::Arrived) << arrived.Report.Message;
  // Bearing 355 lies above 180, so it is sent as 355 - 360 = -5, and the position reported near -5
  // has to read as 355 again.
  EXPECT_DOUBLE_EQ(arrived.Report.Azimuth, -5);
  EXPECT_NEAR(*arrived.Report.Position, -5, RotatorArrivalTolerance);
  EXPECT_EQ(arrived.Report.PositionBearing, 355);
}

TEST(DummyRotator, NewerTurnReplacesTheOneBefore) {
  RotatorSession session(Dummy(0, 360));
  session.Turn(90);
  // The second turn comes before any poll. At 6 degrees a second the way to 90 would take 15
  // seconds and the way to 4 less than one.
  session.Turn(4);
  Polled arrived = PollUntil(session, Settled, seconds(20));
  ASSERT_EQ(arrived.Report.Step, RotatorStep::Arrived) << arrived.Report.Message;
  EXPECT_EQ(arrived.Report.Bearing, 4);
  EXPECT_EQ(arrived.Report.PositionBearing, 4);
}

TEST(DummyRotator, BearingsOutsideTheRangeOrRefusedByHamlibAreOneLineFaults) {
  struct Case {
    RotatorConfig Config;
    int Bearing;
    const char* Message;
  };
  // The range up to 450 includes 273, so the refusal cannot come from the azimuth.
  RotatorConfig lifted = Dummy(-180, 450);
  // A rotator whose elevation starts above the horizon: hamlib refuses elevation 0.
  lifted.Settings.push_back({"min_el", "10"});
  // Bearing 10 is well inside this range, which leaves the unknown setting as the only reason to
  // fail.
  RotatorConfig unknownSetting = Dummy(0, 360);
  unknownSetting.Settings.push_back({"no_such_setting", "1"});
  RotatorConfig noSuchModel;
  noSuchModel.Model = 9999;
  // A bearing is taken round before it is held against the range, so 450 is reported as 90. The
  // limits in the message are those of the rotator, written without decimals.
  for (const Case& c : {
           Case{Dummy(0, 180), 273, "Rotator cannot reach 273 degrees: it turns from 0 to 180"},
           Case{Dummy(100, 200), 450, "Rotator cannot reach 90 degrees: it turns from 100 to 200"},
           Case{lifted, 273, "Rotator refused 273 degrees: not a position it takes"},
           Case{unknownSetting, 10, "Rotator: hamlib takes no setting no_such_setting=1"},
           Case{noSuchModel, 10, "Rotator: hamlib has no rotator model 9999"},
       }) {
    // Each case opens a session of its own, so one fault cannot show up in the next case.
    RotatorSession session(c.Config);
    session.Turn(c.Bearing);
    Polled failed = PollUntil(session, Settled, seconds(10));
    EXPECT_EQ(failed.Report.Step, RotatorStep::Fault);
    EXPECT_EQ(failed.Report.Message, c.Message);
  }
}

}  // namespace

}  // namespace tarvek

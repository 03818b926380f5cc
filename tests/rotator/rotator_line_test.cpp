/*
 * Checks the wording of the two lines a page shows about the rotator: the offer to turn it, and
 * the report on a turn under way or finished. The reports are filled in by hand, so no session or
 * hamlib rotator is needed and each stage of a turn can be shown at once. The lines are compared
 * whole.
 */
#include "system/rotator/rotator_line.h"

#include <gtest/gtest.h>

#include "system/rotator/rotator_bearing.h"

namespace tarvek {

namespace {

RotatorReport Report(RotatorStep step, int bearing, bool sent, double azimuth, std::optional<double> position) {
  RotatorReport report;
  report.Name = "/dev/ttyUSB0";
  report.Step = step;
  report.Bearing = bearing;
  report.Sent = sent;
  report.Azimuth = azimuth;
  report.Position = position;
  // The bearing is derived as BearingOfAzimuth does it, so -3 gives 357; without a position the
  // field keeps its default.
  if (position) report.PositionBearing = BearingOfAzimuth(*position);
  return report;
}

TEST(RotatorLine, OfferNamesTheLongPathOnlyWhereItIsShown) {
  // The second argument is the long path's bearing, here 273 - 180 = 93. Without it the line must
  // not mention the L key.
  EXPECT_EQ(RotatorOfferLine(273, std::nullopt), "R turns the rotator to 273 degrees");
  EXPECT_EQ(RotatorOfferLine(273, 93), "R turns the rotator to 273 degrees, L to the long path, 93");
}

// The line tells the rotator being opened, the bearing sent, then where the
// rotator stands, in the bearing's terms; the number the rotator itself was
// given where it differs.
TEST(RotatorLine, ReportShowsTheBearingSentThenWhereTheRotatorStands) {
  struct Case {
    RotatorReport Report;
    const char* Line;
  };
  RotatorReport opening = Report(RotatorStep::Turning, 273, false, 0, std::nullopt);
  // Opening alone makes the difference here: the same report without it reads "sending 273
  // degrees".
  opening.Opening = true;
  RotatorReport openingDummy = opening;
  openingDummy.Name = "model 1";
  RotatorReport fault;
  fault.Step = RotatorStep::Fault;
  fault.Message = "Rotator: nothing answers at 127.0.0.1:4533 (is rotctld running?)";
  // "(as -87)" appears only where the number sent differs from the bearing. Positions are shown as
  // whole bearings, so 112.4 reads 112 and 9.2 reads 9. An empty report gives an empty line, and a
  // fault shows its message unchanged.
  for (const Case& c : {
           Case{RotatorReport{}, ""},
           Case{opening, "Rotator: opening /dev/ttyUSB0 for 273 degrees"},
           Case{openingDummy, "Rotator: opening model 1 for 273 degrees"},
           Case{Report(RotatorStep::Turning, 273, false, 0, std::nullopt), "Rotator: sending 273 degrees"},
           Case{Report(RotatorStep::Turning, 273, true, 273, std::nullopt), "Rotator: sent 273 degrees"},
           Case{Report(RotatorStep::Turning, 273, true, 273, 112.4), "Rotator: sent 273 degrees, now at 112"},
           Case{Report(RotatorStep::Turning, 273, true, -87, -3), "Rotator: sent 273 degrees (as -87), now at 357"},
           Case{Report(RotatorStep::Arrived, 273, true, -87, -87), "Rotator: sent 273 degrees (as -87), stands at 273"},
           Case{Report(RotatorStep::Arrived, 10, true, 10, 9.2), "Rotator: sent 10 degrees, stands at 9"},
           Case{fault, "Rotator: nothing answers at 127.0.0.1:4533 (is rotctld running?)"},
       }) {
    EXPECT_EQ(RotatorReportLine(c.Report), c.Line);
  }
}

}  // namespace

}  // namespace tarvek

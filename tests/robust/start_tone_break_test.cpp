// Ctrl+C while trvmain's start tone sounds: the tone stops at once and the
// break report follows, on the scripted console where the moment is exact.
#include <gtest/gtest.h>

#include "model/records/station_file.h"
#include "programs/trvmain/startup_sequence.h"
#include "tests/support/console_test.h"

namespace tarvek {

using StartToneBreak = ConsoleTest;

TEST_F(StartToneBreak, CtrlCDuringTheToneStopsItAndEndsInTheBreakReport) {
  StationRecordBytes station =
      EncodeStationRecord(MakeStationRecord("Op", "W9XYZ", "Chicago", "IL", "USA", 41.93f, 87.82f));
  WriteFile("TRVMAIN.CFG", std::string(station.begin(), station.end()));
  // The title screen's 2-second pause passes with no key; 150 ms into the
  // tone of about 540 ms comes Ctrl+C.
  Pause(2000 + 150);
  Signal(ConsoleEvent::Break);
  Type("x");
  ProgramOutcome outcome = RunBody([] { StartupSequence(RangeUnit::Miles); });
  EXPECT_EQ(outcome.Status, 130);
  EXPECT_GT(speaker->Sounds.size(), 1u) << "the tone had begun";
  EXPECT_LT(speaker->Sounds.size(), 15u) << "and was cut short";
  EXPECT_GE(speaker->Stops, 1);
  // The report's last line end, on row 24, has moved everything up a row.
  EXPECT_EQ(TextAt(22, 22, 42), ".....Press any key to continue.....*Break*");
  EXPECT_EQ(TextAt(23, 1, 31), "Hit any key to return to system");
  EXPECT_TRUE(backend->Script.empty()) << "the report waited for its key";
}

}  // namespace tarvek

/*
 * Runs the record loop over small station and prefix files and checks what its callback is handed.
 * The fixture stores a station record before each test and the test usually adds its own QTH.DAT.
 * Run then collects the entries and keeps the station of the latest call for later checks. The
 * tests cover the computed values, the two ways a run ends early (the callback's answer and a
 * console signal), and files that are missing, short or end in a part-record.
 */
#include "runtime/record_loop/record_loop.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "model/records/prefix_file.h"
#include "runtime/console/console.h"
#include "tests/support/console_test.h"

namespace tarvek {

namespace {

class BeamEngine : public ConsoleTest {
 protected:
  void SetUp() override {
    ConsoleTest::SetUp();
    StationRecordBytes station =
        EncodeStationRecord(MakeStationRecord("Op", "W9XYZ", "Chicago", "IL", "USA", 41.93f, 87.82f));
    WriteFile("TRVMAIN.CFG", std::string(station.begin(), station.end()));
  }

  void WritePrefixes(const std::vector<PrefixRecord>& records, const std::string& tail = "") {
    std::string bytes;
    // The tail goes after the encoded records as raw bytes, which lets a test end the file in the
    // middle of a record.
    for (const PrefixRecord& r : records) {
      PrefixRecordBytes b = EncodePrefixRecord(r);
      bytes.append(b.begin(), b.end());
    }
    WriteFile("QTH.DAT", bytes + tail);
  }

  // The callback gives answerAt only at the record whose number equals stopAt. Record numbers
  // start at 1, so the default of 0 matches none and the run goes on to the end of the file.
  std::vector<BeamEntry> Run(LoopAnswer answerAt = LoopAnswer::GoOn, std::int64_t stopAt = 0) {
    std::vector<BeamEntry> seen;
    RunRecordLoop([&](const BeamEntry& entry, const RunStation& station) {
      seen.push_back(entry);
      lastStation = station.Record;
      return entry.RecordNumber == stopAt ? answerAt : LoopAnswer::GoOn;
    });
    return seen;
  }

  StationRecord lastStation;
};

}  // namespace

TEST_F(BeamEngine, HandsEveryRecordInOrderWithItsComputation) {
  WritePrefixes(
      {{"G", "London", 51.5, 0.12}, {"PY1", "Rio de Janeiro", -22.9, 43.2}, {"KH6", "Honolulu", 21.3, 157.85}});
  std::vector<BeamEntry> seen = Run();
  ASSERT_EQ(seen.size(), 3u);
  // Texts come back at their full stored width, padded with blanks: 5 characters for the prefix,
  // and 6 + 39 = 45 for the place.
  EXPECT_EQ(seen[0].Prefix, "G    ");
  EXPECT_EQ(seen[0].Place, "London" + std::string(39, ' '));
  EXPECT_EQ(seen[0].Bearing, 48);
  EXPECT_EQ(seen[0].Range, 3954);
  EXPECT_EQ(seen[2].Bearing, 274);
  // The place's own position as stored, east positive, for what the lookup shows of it.
  EXPECT_NEAR(seen[1].Position.Latitude, -22.9, 1e-5);
  // The record was written with longitude 43.2 and arrives as -43.2, while the latitude keeps its
  // sign.
  EXPECT_NEAR(seen[1].Position.Longitude, -43.2, 1e-5);
  for (std::size_t i = 0; i < seen.size(); ++i) {
    EXPECT_EQ(seen[i].RecordNumber, static_cast<std::int64_t>(i + 1));
    EXPECT_EQ(seen[i].RecordCount, 3);
  }
  EXPECT_EQ(lastStation.Callsign, "W9XYZ     ");
  // The station was made from a float, so the expected value is that float widened; the double
  // 41.93 would not compare equal.
  EXPECT_EQ(lastStation.Latitude, static_cast<double>(41.93f));
}

TEST_F(BeamEngine, OutputEndsTheRunAndFilesAreClosed) {
  WritePrefixes({{"A", "a", 1, 1}, {"B", "b", 2, 2}, {"C", "c", 3, 3}});
  // The entry that gets the ending answer has already been collected, so stopping at record 2
  // leaves two entries and the third is not handed over.
  EXPECT_EQ(Run(LoopAnswer::ReturnToMenu, 2).size(), 2u);
  OpenRecordFile("QTH.DAT", 3, 66);  // the engine's file numbers are free again
  OpenRecordFile("TRVMAIN.CFG", 2, 98);
}

TEST_F(BeamEngine, MissingOrShortFileGivesNoRows) {
  // No QTH.DAT exists yet; the run itself creates it, with no bytes in it.
  EXPECT_TRUE(Run().empty());
  EXPECT_TRUE(std::filesystem::exists("QTH.DAT"));
  EXPECT_EQ(std::filesystem::file_size("QTH.DAT"), 0u);
  // A record takes 66 bytes, so 65 hold none.
  WriteFile("QTH.DAT", std::string(65, 'x'));
  EXPECT_TRUE(Run().empty());
}

TEST_F(BeamEngine, TrailingPartRecordIsIgnored) {
  WritePrefixes({{"A", "a", 1, 1}}, std::string(65, 'z'));
  std::vector<BeamEntry> seen = Run();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].RecordCount, 1);
}

TEST_F(BeamEngine, PrefixFileInTheWorkingDirectoryWins) { EXPECT_EQ(PrefixFilePath(), "QTH.DAT"); }

// A run whose output shows nothing (a lookup that matches no prefix) makes
// no console call on its own; a signal that comes meanwhile still ends it at
// the next record, not once the whole file has been read.
TEST_F(BeamEngine, SignalDuringARunThatShowsNothingEndsTheRunAtOnce) {
  WritePrefixes(std::vector<PrefixRecord>(100000, PrefixRecord{"A", "a", 1, 1}));
  // The statuses follow the shell's 128 + signal number: 130 for SIGINT (2), 143 for SIGTERM (15)
  // and 129 for SIGHUP (1).
  const struct {
    ConsoleEvent Event;
    int Status;
  } cases[] = {{ConsoleEvent::Break, 130}, {ConsoleEvent::Terminate, 143}, {ConsoleEvent::Hangup, 129}};
  for (const auto& c : cases) {
    Type("x");  // the key for the break report
    std::int64_t seen = 0;
    ProgramOutcome outcome = RunBody([&] {
      RunRecordLoop([&](const BeamEntry& entry, const RunStation&) {
        ++seen;
        // The event arrives inside the callback for record 1000, so at most one more record may be
        // handed over.
        if (entry.RecordNumber == 1000) backend->Arrive(c.Event);
        return LoopAnswer::GoOn;
      });
    });
    EXPECT_EQ(outcome.Status, c.Status);
    EXPECT_LE(seen, 1001) << "status " << c.Status << ": the run stops when the signal comes";
    // A key that one case leaves unread must not reach the next.
    backend->Script.clear();
  }
}

}  // namespace tarvek

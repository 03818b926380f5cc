// The station file through the console: the start-up's look, a run's look, the write.
#include "runtime/station_access/station_access.h"

#include <gtest/gtest.h>

#include <limits>

#include "runtime/console/console.h"
#include "tests/support/console_test.h"

namespace tarvek {

using StationFile = ConsoleTest;

namespace {

// The bytes of a station record at a position, cut short or followed by more bytes.
std::string StationBytes(double latitude, double longitude, std::size_t length = StationRecordLength) {
  // The position is set after the record is made, so NaN, infinities and values out of range go
  // into the file as given.
  StationRecord record = MakeStationRecord("Op", "W9XYZ", "Chicago", "IL", "USA", 0, 0);
  record.Latitude = latitude;
  record.Longitude = longitude;
  StationRecordBytes bytes = EncodeStationRecord(record);
  std::string file(bytes.begin(), bytes.end());
  // A length of 97 cuts the last byte off the record; 196 adds 98 bytes of x, as long as a second
  // record.
  file.resize(length, 'x');
  return file;
}

// NaN compares false with every number, so a check for being below -90 or above 90 would let it
// through.
const double NaN = std::numeric_limits<double>::quiet_NaN();
const double Inf = std::numeric_limits<double>::infinity();

}  // namespace

TEST_F(StationFile, StartupCreatesAMissingFileEmptyAndFindsNoRecord) {
  // The start-up's look answers NoRecord and not Missing, since it has just made the file.
  EXPECT_EQ(OpenStationFile(1).State, StationFileState::NoRecord);
  CloseFile(1);
  EXPECT_TRUE(std::filesystem::exists("TRVMAIN.CFG"));
  EXPECT_EQ(std::filesystem::file_size("TRVMAIN.CFG"), 0u);
}

TEST_F(StationFile, RecordCountDropsTheRemainder) {
  // A record is 98 bytes: 97 divided by 98 gives no whole record, one byte more gives one.
  WriteFile("TRVMAIN.CFG", StationBytes(41.93, 87.82, 97));
  EXPECT_EQ(OpenStationFile(1).State, StationFileState::NoRecord);
  CloseFile(1);
  WriteFile("TRVMAIN.CFG", StationBytes(41.93, 87.82, 98));
  EXPECT_EQ(OpenStationFile(1).State, StationFileState::Usable);
  CloseFile(1);
}

TEST_F(StationFile, EachLookFindsWhetherTheRecordCanServe) {
  // The start-up's look and a listing's look agree on every file but a
  // missing one, which only the start-up creates.
  struct Case {
    const char* what;
    // An empty string stands for a file of no bytes, so a missing one needs a mark of its own.
    std::string bytes;  // "-": no file at all
    StationFileState state;
  };
  // The limits themselves count as positions, 90 and 180 either way, and so does 0, 0. With two
  // records only the first is judged, as the second is mere filler. The text case has the full
  // length, so it fails by its position and not by its size.
  const Case cases[] = {
      {"no file", "-", StationFileState::Missing},
      {"an empty file", "", StationFileState::NoRecord},
      {"97 bytes", StationBytes(41.93, 87.82, 97), StationFileState::NoRecord},
      {"Chicago", StationBytes(41.93, 87.82), StationFileState::Usable},
      {"two records", StationBytes(41.93, 87.82, 196), StationFileState::Usable},
      {"the north pole on the date line", StationBytes(90, -180), StationFileState::Usable},
      {"the south pole", StationBytes(-90, 180), StationFileState::Usable},
      {"0, 0", StationBytes(0, 0), StationFileState::Usable},
      {"a denormal", StationBytes(5e-324, -5e-324), StationFileState::Usable},
      {"latitude NaN", StationBytes(NaN, 87.82), StationFileState::NoPosition},
      {"longitude NaN", StationBytes(41.93, NaN), StationFileState::NoPosition},
      {"latitude infinite", StationBytes(Inf, 0), StationFileState::NoPosition},
      {"longitude minus infinite", StationBytes(0, -Inf), StationFileState::NoPosition},
      {"latitude 90.5", StationBytes(90.5, 0), StationFileState::NoPosition},
      {"latitude -91", StationBytes(-91, 0), StationFileState::NoPosition},
      {"longitude 180.01", StationBytes(0, 180.01), StationFileState::NoPosition},
      {"longitude -720", StationBytes(0, -720), StationFileState::NoPosition},
      {"latitude 1e308", StationBytes(1e308, 0), StationFileState::NoPosition},
      {"98 bytes of text", std::string(98, 'x'), StationFileState::NoPosition},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Clears away what the case before left, as the start-up's look creates a file even for the
    // missing case.
    std::filesystem::remove(StationFileName);
    if (c.bytes != "-") WriteFile(StationFileName, c.bytes);

    // The listing has to look first: after OpenStationFile the file would exist and Missing could
    // not be seen.
    StationReading listing = ReadStationFile(2);
    EXPECT_EQ(listing.State, c.state);
    CloseFile();
    EXPECT_EQ(std::filesystem::exists(StationFileName), c.bytes != "-") << "a listing creates nothing";
    if (c.state == StationFileState::Usable) {
      // The call comes back padded with blanks to its ten characters.
      EXPECT_EQ(listing.Record.Callsign, "W9XYZ     ");
    }

    StationReading startup = OpenStationFile(1);
    EXPECT_EQ(startup.State, c.state == StationFileState::Missing ? StationFileState::NoRecord : c.state);
    CloseFile();
  }
}

TEST_F(StationFile, RewritingRecordOneLeavesTheSecondRecord) {
  // Each record is filled with a letter of its own, so a write that strays past byte 98 shows.
  std::string second(98, 'S');
  WriteFile("TRVMAIN.CFG", std::string(98, 'F') + second);
  OpenRecordFile(StationFileName, 1, StationRecordLength);
  // Longitudes in the station record are positive to the west, unlike those on the map: Boston is
  // 71.06.
  WriteStationRecord(1, MakeStationRecord("Jo", "K1AA", "Boston", "MA", "USA", 42.36f, 71.06f));
  CloseFile(1);
  std::string content = ReadFile("TRVMAIN.CFG");
  // The size must stay at two records; opening or writing may not cut the file.
  ASSERT_EQ(content.size(), 196u);
  EXPECT_EQ(content.substr(98), second);
  EXPECT_EQ(content.substr(0, 4), "Jo  ");
  StationRecord back = ReadStationFile(2).Record;
  EXPECT_EQ(back.Callsign, "K1AA      ");
  // 42.36 as a float is not quite the double 42.36, so the expected value goes through float as
  // well.
  EXPECT_EQ(back.Latitude, static_cast<double>(42.36f));
}

}  // namespace tarvek

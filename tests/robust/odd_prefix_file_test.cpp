// Prefix location files and station records as users and other tools leave
// them: part-records, and positions that are no number, infinite, huge or off
// the globe. Every prefix row still gets a bearing of 0 to 359 and a range of
// 0 to 12441 miles, and the listings show them; a station position off the
// globe is refused, as no bearing from it would mean anything.
#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>

#include "model/geo/great_circle.h"
#include "model/records/prefix_file.h"
#include "programs/trvmain/beam_list.h"
#include "runtime/console/console.h"
#include "runtime/console/keys.h"
#include "runtime/record_loop/record_loop.h"
#include "tests/support/console_test.h"
#include "tests/support/file_positions.h"

namespace tarvek {

namespace {

constexpr int LargestRange = 12441;  // half the globe: floor(3.141592654 * 60 * 57.29577951308238 * 1.151998)
const double NaN = std::numeric_limits<double>::quiet_NaN();
const double Inf = std::numeric_limits<double>::infinity();

struct Place {
  const char* Prefix;
  double Latitude;
  double Longitude;
};

// Positions no honest list holds; each prefix names its case.
const std::vector<Place> OddPlaces = {
    {"NLAT", NaN, 0},
    {"NLON", 0, NaN},
    {"NBOTH", NaN, NaN},
    {"ILAT", Inf, 0},
    {"-ILAT", -Inf, 0},
    {"ILON", 0, Inf},
    {"-ILON", 0, -Inf},
    {"HLAT", 1e308, 0},
    {"-HLAT", -1e308, 50},
    {"HLON", 10, 1e308},
    {"MAX", DBL_MAX, -DBL_MAX},
    {"LAT91", 91, 0},
    {"LAT-K", -1000, 10},
    {"L181", 45, 181},
    {"L-720", 45, -720},
    {"DENOR", 5e-324, -5e-324},
    {"NPOLE", 90, 0},
    {"SPOLE", -90, 0},
    {"HERE", 41.93000030517578125, 87.81999969482421875},
    {"ANTI", -41.93000030517578125, 87.81999969482421875 - 180},
};

std::string PrefixBytes(const std::vector<Place>& places) {
  std::string bytes;
  for (const Place& p : places) {
    PrefixRecordBytes b =
        EncodePrefixRecord({p.Prefix, std::string("odd position ") + p.Prefix, p.Latitude, p.Longitude});
    bytes.append(b.begin(), b.end());
  }
  return bytes;
}

std::string StationBytes(double latitude, double longitude) {
  StationRecord station = MakeStationRecord("Op", "W9XYZ", "Chicago", "IL", "USA", 0, 0);
  station.Latitude = latitude;
  station.Longitude = longitude;
  StationRecordBytes b = EncodeStationRecord(station);
  return std::string(b.begin(), b.end());
}

class OddPrefixFile : public ConsoleTest {
 protected:
  void SetUp() override {
    ConsoleTest::SetUp();
    WriteFile("TRVMAIN.CFG", StationBytes(41.93000030517578125, 87.81999969482421875));
  }

  std::vector<BeamEntry> Entries() {
    std::vector<BeamEntry> seen;
    RunRecordLoop([&](const BeamEntry& entry, const RunStation&) {
      seen.push_back(entry);
      return LoopAnswer::GoOn;
    });
    return seen;
  }

  // The row of a listing frame that shows prefix from column 4.
  std::string ShownRow(const std::string& prefix) {
    std::string field = prefix + std::string(5 - prefix.size(), ' ');
    for (const ScreenGrid& frame : backend->Frames) {
      for (int row = 5; row <= 23; ++row) {
        std::string text = RowText(frame, row);
        if (text.substr(3, 5) == field && text.substr(14, 12) == "odd position") return text;
      }
    }
    return "";
  }
};

// The whole number printed at a column of a row, or -1 when there is none.
int NumberAt(const std::string& row, int column) {
  std::string text = row.substr(static_cast<std::size_t>(column - 1), 8);
  char* end = nullptr;
  long value = std::strtol(text.c_str(), &end, 10);
  return end == text.c_str() ? -1 : static_cast<int>(value);
}

}  // namespace

TEST_F(OddPrefixFile, PartRecordsAreIgnored) {
  struct Case {
    std::size_t bytes;
    std::int64_t rows;
  };
  const std::string two = PrefixBytes({{"K1A", 42, 71}, {"K2B", 40, 74}});
  for (Case c : {Case{0, 0}, Case{65, 0}, Case{66, 1}, Case{67, 1}, Case{131, 1}, Case{132, 2}}) {
    // Whatever stands in the part-record (here bytes of 0xFF) is never read.
    std::string content = two.substr(0, std::min(c.bytes, two.size()));
    content.resize(c.bytes, '\xff');
    WriteFile("QTH.DAT", content);
    std::vector<BeamEntry> seen = Entries();
    ASSERT_EQ(static_cast<std::int64_t>(seen.size()), c.rows) << c.bytes << " bytes";
    for (const BeamEntry& entry : seen) EXPECT_EQ(entry.RecordCount, c.rows) << c.bytes << " bytes";

    // The screen listing: nothing at all for no record, else a page that
    // ends with the last whole record.
    ClearScreen();
    backend->Script.clear();
    Press({" ", " ", " "});
    BeamList(BeamChoice::ScreenList, RangeUnit::Miles);
    if (c.rows == 0) {
      EXPECT_EQ(Row(1), std::string(80, ' ')) << c.bytes << " bytes: no panel, no page";
      EXPECT_EQ(backend->Script.size(), 3u) << c.bytes << " bytes: no key was read";
      continue;
    }
    EXPECT_EQ(TextAt(5, 4, 5), "K1A  ") << c.bytes << " bytes";
    EXPECT_EQ(TextAt(6, 4, 5), c.rows == 2 ? "K2B  " : std::string(5, ' ')) << c.bytes << " bytes";
    EXPECT_EQ(TextAt(25, 22, 35), ".....Press any key to continue.....") << c.bytes << " bytes";
  }
}

TEST_F(OddPrefixFile, PositionsOffTheGlobeGiveBearingsAndRangesInTheirRange) {
  // The last record is an ordinary one, so that every odd one is listed before the list ends.
  std::vector<Place> places = OddPlaces;
  places.push_back({"W1AW", 41.71, 72.72});
  WriteFile("QTH.DAT", PrefixBytes(places));
  std::vector<BeamEntry> seen = Entries();
  ASSERT_EQ(seen.size(), places.size());
  for (const BeamEntry& entry : seen) {
    EXPECT_GE(entry.Bearing, 0) << entry.Prefix;
    EXPECT_LE(entry.Bearing, 359) << entry.Prefix;
    EXPECT_GE(entry.Range, 0) << entry.Prefix;
    EXPECT_LE(entry.Range, LargestRange) << entry.Prefix;
  }
  EXPECT_EQ(seen[19].Range, LargestRange) << "the antipode is half the globe away";
  EXPECT_EQ(seen[18].Range, 0) << "the station itself is no distance away";

  // Both pages of the screen listing show every odd row with the numbers computed for it.
  backend->KeepFrames = true;
  Press({" ", " ", " "});
  BeamList(BeamChoice::ScreenList, RangeUnit::Miles);
  for (const BeamEntry& entry : seen) {
    std::string prefix = entry.Prefix.substr(0, entry.Prefix.find(' '));
    if (prefix == "W1AW") continue;
    std::string row = ShownRow(prefix);
    ASSERT_FALSE(row.empty()) << prefix << " is not listed";
    EXPECT_EQ(NumberAt(row, 60), entry.Bearing) << row;
    EXPECT_EQ(NumberAt(row, 72), entry.Range) << row;
  }
}

TEST_F(OddPrefixFile, StationPositionsOffTheGlobeAreRefusedItsEdgesGiveRows) {
  std::vector<Place> places = OddPlaces;
  places.push_back({"W1AW", 41.71, 72.72});
  WriteFile("QTH.DAT", PrefixBytes(places));
  struct Station {
    double Latitude, Longitude;
    bool OnTheGlobe;
  };
  const Station stations[] = {{NaN, 87.82, false}, {41.93, Inf, false}, {-Inf, NaN, false}, {1e308, -1e308, false},
                              {DBL_MAX, 0, false}, {91, 0, false},      {-90, 400, false},  {90, -180, true},
                              {-90, 180, true},    {0, 0, true},        {5e-324, 0, true}};
  for (const Station& station : stations) {
    SCOPED_TRACE(testing::Message() << "station " << station.Latitude << " " << station.Longitude);
    const std::string bytes = StationBytes(station.Latitude, station.Longitude);
    WriteFile("TRVMAIN.CFG", bytes);
    std::vector<BeamEntry> seen;
    StationFileState state = RunRecordLoop([&](const BeamEntry& entry, const RunStation&) {
      seen.push_back(entry);
      return LoopAnswer::GoOn;
    });
    EXPECT_EQ(ReadFile("TRVMAIN.CFG"), bytes);
    if (!station.OnTheGlobe) {
      // Every bearing from there would be meaningless: no row at all.
      EXPECT_EQ(state, StationFileState::NoPosition);
      EXPECT_TRUE(seen.empty());
      continue;
    }
    EXPECT_EQ(state, StationFileState::Usable);
    ASSERT_EQ(seen.size(), places.size());
    for (const BeamEntry& entry : seen) {
      ASSERT_TRUE(entry.Bearing >= 0 && entry.Bearing <= 359 && entry.Range >= 0 && entry.Range <= LargestRange)
          << entry.Prefix << ": " << entry.Bearing << " " << entry.Range;
    }
  }
  // The printed listing sends nothing to the printer for a station that is no number.
  WriteFile("TRVMAIN.CFG", StationBytes(NaN, -Inf));
  Press({" "});
  BeamList(BeamChoice::PrintedList, RangeUnit::Miles);
  EXPECT_EQ(printer->Bytes, "");
  EXPECT_TRUE(backend->Script.empty()) << "the refusal waited for its key";
  EXPECT_EQ(TextAt(10, 11, 57), "The Configuration file for TARVEK holds no valid position");
}

TEST(OddPositions, AnyBitPatternGivesABearingAndARangeInRange) {
  // Every double, not only the likely ones: random bit patterns and a few
  // that sit on the edges of the formula.
  std::mt19937_64 random(20240611);
  auto anyDouble = [&random] { return std::bit_cast<double>(random()); };
  const double edges[] = {0.0, -0.0, 90, -90, 180, -180, 360, 1e-300, NaN, Inf, -Inf, DBL_MAX, 5e-324};
  for (int i = 0; i < 200000; ++i) {
    double v[4];
    for (double& x : v) x = (random() % 4 == 0) ? edges[random() % std::size(edges)] : anyDouble();
    BearingAndRange result = BeamBetweenFilePositions(v[0], v[1], v[2], v[3]);
    ASSERT_TRUE(result.Bearing >= 0 && result.Bearing <= 359 && result.Range >= 0 && result.Range <= LargestRange)
        << v[0] << " " << v[1] << " " << v[2] << " " << v[3] << ": " << result.Bearing << " " << result.Range;
  }
}

}  // namespace tarvek

// The lookup page that ends on one place: both paths, the sun times and the
// local times at both ends on the rows below the lookup's own, and the
// rotator's row as ROTATOR.CFG decides, on a fixed UTC day and moment,
// through the engine as the main menu runs it.
#include <filesystem>
#include <limits>

#include "model/answer/place_detail.h"
#include "model/time_zone/zone_lookup.h"
#include "screens/lookup/prefix_lookup.h"
#include "tests/support/beam_output_test.h"
#include "tests/support/file_positions.h"

namespace tarvek {

namespace {

using namespace std::chrono;

// A small country file: an exact call with its own position.
constexpr const char* SmallCountryFile =
    "Fed. Rep. of Germany:     14:  28:  EU:   51.00:   -10.00:    -1.0:  DL:\n"
    "    DA,DJ,DL,=DL0XYZ<54.18/-7.89>;\n";

std::string PadRow(const std::string& text) {
  std::string row = text;
  row.resize(ScreenColumns, ' ');
  return row;
}

std::string Blank() { return std::string(ScreenColumns, ' '); }

class PlacePage : public BeamOutputTest {
 protected:
  void SetUp() override {
    BeamOutputTest::SetUp();
    // The supplied zones, where the programs find their data files.
    std::filesystem::copy_file(TARVEK_ZONES_DAT, workDirectory / "ZONES.DAT");
  }

  // The page as it stood at its end prompt, with keys pressed at it (one
  // that leaves the page at the end); its local times for 18:00 UTC of the day.
  ScreenGrid Run(const std::string& typed, sys_days date, const std::vector<std::string>& keys = {"x"}) {
    Type(typed + "\r");
    Press(keys);
    backend->Frames.clear();
    PrefixLookupState state;
    state.Date = date;
    state.Moment = date + hours{18};
    RunPrefixLookup(state);
    EXPECT_TRUE(backend->Script.empty()) << "the run waited for fewer keys";
    std::vector<ScreenGrid> pages = PromptFrames(25);
    EXPECT_FALSE(pages.empty());
    return pages.empty() ? ConsoleScreen() : pages.back();
  }

  void ExpectRows(const ScreenGrid& page, int first, const std::vector<std::string>& rows) const {
    int row = first;
    for (const std::string& text : rows) EXPECT_EQ(RowText(page, row++), PadRow(text)) << "row " << (row - 1);
  }
};

const sys_days Solstice = sys_days{year{2024} / June / 21};

}  // namespace

// Los Angeles from Chicago on the June solstice: the stored row stays on row
// 5, then an empty row, both paths (short + long = the list's whole circle,
// 24882 miles), an empty row, the sun at both ends in UTC and on the local
// clock (Los Angeles sets at 03:08 UTC, 20:08 on the evening of the 20th by
// its own clock, and Chicago at 01:30), the local time at both ends, an empty
// row, the row that names the map's key where a rotator would be named, and
// nothing else, all in the page's own pair.
TEST_F(PlacePage, OneStoredRowShowsBothPathsAndTheSunAtBothEnds) {
  WritePrefixes({{"W6", "Los Angeles", 34.05, 118.24}, {"K1", "Maine", 45.0, 69.0}});
  for (bool monochrome : {false, true}) {
    SCOPED_TRACE(monochrome ? "monochrome" : "colour");
    backend->Monochrome = monochrome;
    ScreenGrid page = Run("w6", Solstice);
    ExpectScreenRow(page, 5, records_[0]);
    ExpectRows(
        page, 6,
        {"", "  Short path 262 degrees   1733 miles   2790 km", "  Long path   82 degrees  23149 miles  37255 km", "",
         "  Sun at the place   (2024-06-21 UTC): rises 12:42 (05:42), sets 03:08 (20:08)",
         "  Sun at the station (2024-06-21 UTC): rises 10:16 (05:16), sets 01:30 (20:30)",
         "  Local time at the place: 11:00 PDT (UTC-7), Friday",
         "  Local time at the station: 13:00 CDT (UTC-5), Friday", "",
         "  M shows the map of the world from the station"});
    for (int row = 16; row <= 24; ++row) EXPECT_EQ(RowText(page, row), Blank()) << "row " << row;
    std::uint8_t pageColours = monochrome ? Attr(7, 0) : Attr(14, 1);
    for (int row = 2; row <= 24; ++row) {
      for (int column = 1; column <= 80; ++column) {
        ASSERT_EQ(page.At(row, column).Attribute, pageColours) << row << "," << column;
      }
    }
  }
}

// A callsign's row and its line keep rows 5 and 6; the detail follows, for
// the place the row's bearing is to: the exact call's own position.
TEST_F(PlacePage, ACallsignsOwnPositionIsThePlace) {
  WritePrefixes({{"W1", "Boston", 42.36, 71.06}});
  WriteFile("CTY.DAT", SmallCountryFile);
  ScreenGrid page = Run("DL0XYZ", Solstice);
  EXPECT_EQ(RowText(page, 6).substr(2, 14), "DL0XYZ: Fed. R");
  BothPaths paths = PathsBetweenFilePositions(station_.Latitude, station_.Longitude, 54.18, -7.89);
  EXPECT_EQ(RowText(page, 5).substr(59, 4), " " + std::to_string(paths.ShortBearing) + " ");
  ExpectRows(page, 7,
             {"", "  " + PathLine("Short path", paths.ShortBearing, paths.ShortMiles, paths.ShortKilometres),
              "  " + PathLine("Long path", paths.LongBearing, paths.LongMiles, paths.LongKilometres), ""});
  EXPECT_EQ(RowText(page, 11).substr(0, 40), "  Sun at the place   (2024-06-21 UTC): r");
}

// The places where the arithmetic has no direction, or the Sun no rising:
// said in words. A row that is no position on the globe keeps the list's
// 0 and 0 on its own row and says on the next that it has no position.
TEST_F(PlacePage, NoDirectionAntipodeAndPolarDaysAreSaidInWords) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    std::string Name;
    PrefixRecord Place;
    sys_days Date;
    std::vector<std::pair<int, std::string>> Rows;
  };
  const std::string noPosition = "  The row has no position on the globe: no direction, no range";
  const std::string chicagoSun = "  Sun at the station (2024-06-21 UTC): rises 10:16 (05:16), sets 01:30 (20:30)";
  const std::vector<Case> cases = {
      {"the station itself",
       {"X1", "Here", 41.93f, 87.82f},
       Solstice,
       {{6, ""},
        {7, "  The place is where the station is: no direction, 0 miles, 0 km"},
        {8, ""},
        {9, "  Sun at the place   (2024-06-21 UTC): rises 10:16 (05:16), sets 01:30 (20:30)"},
        {10, chicagoSun},
        {11, "  Local time at the place: 13:00 CDT (UTC-5), Friday"},
        {12, "  Local time at the station: 13:00 CDT (UTC-5), Friday"},
        {13, ""}}},
      {"the station's figures held in double precision",
       {"X1", "Here", 41.93, 87.82},
       Solstice,
       {{7, "  The place is where the station is: no direction, 0 miles, 0 km"}}},
      {"0.69 miles due south",
       {"X1", "Next door", 41.93f - 0.01, 87.82f},
       Solstice,
       {{6, ""},
        {7, "  Short path 180 degrees  less than 1 mile"},
        {8, "  Long path    0 degrees  24882 miles  40044 km"}}},
      {"the antipode",
       {"X1", "Antipode", -41.93f, 87.82f - 180},
       Solstice,
       {{6, ""},
        {7, "  The antipode, 12441 miles (20022 km) away: every direction is a long path"},
        {8, ""},
        {10, chicagoSun},
        {11, "  Local time at the place: 00:00 +06 (UTC+6), Saturday"},
        {13, ""}}},
      {"midnight sun in Svalbard",
       {"X1", "Longyearbyen", 78.22, -15.65},
       Solstice,
       {{10, "  Sun at the place   (2024-06-21 UTC): midnight sun, up all day"},
        {12, "  Local time at the place: 20:00 CEST (UTC+2), Friday"}}},
      {"polar night in Svalbard",
       {"X1", "Longyearbyen", 78.22, -15.65},
       sys_days{year{2024} / December / 21},
       {{10, "  Sun at the place   (2024-12-21 UTC): polar night, down all day"}}},
      {"a place that is no number",
       {"X1", "Nowhere", nan, 10},
       Solstice,
       {{6, ""}, {7, noPosition}, {8, ""}, {9, ""}, {10, ""}, {11, ""}, {12, ""}, {13, ""}, {14, ""}}},
      {"a latitude beyond the pole", {"X1", "Off North", 91, 0}, Solstice, {{6, ""}, {7, noPosition}, {8, ""}}},
      {"a longitude beyond 180", {"X1", "Once round", 10, 540}, Solstice, {{6, ""}, {7, noPosition}, {8, ""}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    WritePrefixes({c.Place});
    ScreenGrid page = Run("X1", c.Date);
    for (const auto& [row, text] : c.Rows) EXPECT_EQ(RowText(page, row), PadRow(text)) << "row " << row;
  }
}

// The local times at both ends by the zones' rules: Kathmandu's quarter
// hour, Chatham's 12:45 (13:45 in its summer) across the date line, and
// Lord Howe's summer half hour. Without a ZONES.DAT both rows say why and
// the sun times stay in UTC alone; a ZONES.DAT that is no zone file likewise.
TEST_F(PlacePage, LocalTimesFollowEachZoneAndAMissingZoneFileIsSaid) {
  struct Case {
    PrefixRecord Place;
    const char* Row12;
  } cases[] = {
      {{"9N", "Kathmandu", 27.70, -85.32}, "  Local time at the place: 23:45 +0545 (UTC+5:45), Friday"},
      {{"ZL7", "Chatham Islands", -43.95, 176.56}, "  Local time at the place: 06:45 +1245 (UTC+12:45), Saturday"},
      {{"VK9L", "Lord Howe Island", -31.55, -159.08}, "  Local time at the place: 04:30 +1030 (UTC+10:30), Saturday"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Place.Prefix);
    WritePrefixes({c.Place});
    ScreenGrid page = Run(c.Place.Prefix, Solstice);
    EXPECT_EQ(RowText(page, 12), PadRow(c.Row12));
    EXPECT_EQ(RowText(page, 13), PadRow("  Local time at the station: 13:00 CDT (UTC-5), Friday"));
  }
  WritePrefixes({{"W6", "Los Angeles", 34.05, 118.24}});
  std::filesystem::remove(workDirectory / "ZONES.DAT");
  ScreenGrid missing = Run("w6", Solstice);
  ExpectRows(missing, 10,
             {"  Sun at the place   (2024-06-21 UTC): rises 12:42, sets 03:08",
              "  Sun at the station (2024-06-21 UTC): rises 10:16, sets 01:30",
              "  Local time at the place: not known, ZONES.DAT: it is missing",
              "  Local time at the station: not known, ZONES.DAT: it is missing", "",
              "  M shows the map of the world from the station"});
  WriteFile("ZONES.DAT", "TARVEK WORLD 1\n");
  EXPECT_EQ(RowText(Run("w6", Solstice), 12),
            PadRow("  Local time at the place: not known, ZONES.DAT: it is no zone file"));
  // A file too large, and a link that points round to itself: the reason
  // whole in each row, in the page's own words.
  std::filesystem::resize_file(workDirectory / "ZONES.DAT", LargestZoneFile + 1);
  ScreenGrid large = Run("w6", Solstice);
  EXPECT_EQ(RowText(large, 12), PadRow("  Local time at the place: ZONES.DAT: it is too large to be a zone file"));
  EXPECT_EQ(RowText(large, 13), PadRow("  Local time at the station: ZONES.DAT: it is too large to be a zone file"));
  std::filesystem::remove(workDirectory / "ZONES.DAT");
  std::filesystem::create_symlink("ZONES.DAT", workDirectory / "ZONES.DAT");
  ScreenGrid loop = Run("w6", Solstice);
  EXPECT_EQ(RowText(loop, 12), PadRow("  Local time at the place: ZONES.DAT: too many levels of symbolic links"));
  EXPECT_EQ(RowText(loop, 13), PadRow("  Local time at the station: ZONES.DAT: too many levels of symbolic links"));
}

// ROTATOR.CFG decides the row left for the rotator (row 15 under a stored
// row, which names the map's key without one): no file, or one of comments
// only, leaves the page exactly as it is without a rotator; a file that cannot be used says why on that row; a
// rotator is offered, and any key but R or L leaves the page as before.
TEST_F(PlacePage, TheRotatorsRowIsAsRotatorCfgSays) {
  WritePrefixes({{"W6", "Los Angeles", 34.05, 118.24}, {"K1", "Maine", 45.0, 69.0}});
  ScreenGrid without = Run("w6", Solstice);
  EXPECT_EQ(RowText(without, 15), PadRow("  M shows the map of the world from the station"));

  WriteFile("ROTATOR.CFG", "# 2 localhost:4533\n\n   # 603 /dev/ttyUSB0 9600\n");
  EXPECT_EQ(Run("w6", Solstice), without);

  WriteFile("ROTATOR.CFG", "# the station's rotator\nrotctld localhost:4533\n");
  ScreenGrid fault = Run("w6", Solstice);
  EXPECT_EQ(RowText(fault, 15).substr(0, 30), "  ROTATOR.CFG line 2: the mode");
  // The map's key still named, on the row under the fault.
  EXPECT_EQ(RowText(fault, 16), PadRow("  M shows the map of the world from the station"));
  for (int row = 1; row <= 24; ++row) {
    if (row != 15 && row != 16) {
      EXPECT_EQ(RowText(fault, row), RowText(without, row)) << "row " << row;
    }
  }

  WriteFile("ROTATOR.CFG", "1\n");
  ScreenGrid offer = Run("w6", Solstice);
  EXPECT_EQ(RowText(offer, 15), PadRow("  R turns the rotator to 262 degrees, L to the long path, 82; M the map"));
  for (int row = 1; row <= 24; ++row) {
    if (row != 15) {
      EXPECT_EQ(RowText(offer, row), RowText(without, row)) << "row " << row;
    }
  }
  EXPECT_EQ(offer.At(15, 3).Attribute, Attr(14, 1));
}

// R and L turn hamlib's dummy rotator (in this process): the row then tells
// what it reports, and the next other key leaves the page.
TEST_F(PlacePage, RAndLTurnTheRotatorAndTheRowTellsIt) {
  WritePrefixes({{"W6", "Los Angeles", 34.05, 118.24}, {"K1", "Maine", 45.0, 69.0}});
  WriteFile("ROTATOR.CFG", "1\n");
  for (const auto& [key, bearing] : {std::pair{"r", "262"}, std::pair{"L", "82"}}) {
    SCOPED_TRACE(key);
    ScreenGrid page = Run("w6", Solstice, {key, "x"});
    std::string line = RowText(page, 15);
    EXPECT_TRUE(line.starts_with(std::string("  Rotator: ")) &&
                line.find(" " + std::string(bearing) + " degrees") != std::string::npos)
        << line;
  }
}

}  // namespace tarvek

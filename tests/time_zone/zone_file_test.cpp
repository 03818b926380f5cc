// ZONES.DAT's bytes and data/zones/'s text: a grid packed and read back the
// same, the supplied text packed into the built file, and every kind of
// fault refused with its reason.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "model/data_text/zone_text.h"
#include "model/records/zone_file.h"
#include "tests/time_zone/zone_fixture.h"

namespace tarvek {

namespace {

// A grid of 10 degrees: Columns 36, Rows 18.
const std::string Head =
    "TARVEK zones\nsource test\nstep 10\ncolumns 36\nrows 18\nzones 2\nAsia/Tokyo\nEurope/Berlin\n";

std::string Rows(const std::string& first, const std::string& rest) {
  std::string text = first + "\n";
  for (int row = 1; row < 18; ++row) text += rest + "\n";
  return text;
}

TEST(ZoneText, ParsesRunsAndRepeatedRows) {
  std::string error;
  // The counts add up to the 36 columns: 10 + 20 + 1 + 5, a zone without a count being a run of
  // one. "=" repeats the row above.
  std::optional<ZoneGrid> grid = ParseZoneText(Head + Rows("0*10 1*20 2 0*5", "="), error);
  ASSERT_TRUE(grid) << error;
  // The listed zones are numbered from 1, as number 0 is the empty name.
  EXPECT_EQ(grid->Names, (std::vector<std::string>{"", "Asia/Tokyo", "Europe/Berlin"}));
  // Each run is kept by its first column: 0, then 0 + 10, 10 + 20 and 30 + 1.
  EXPECT_EQ(grid->RunColumn, (std::vector<std::uint16_t>{0, 10, 30, 31}));
  EXPECT_EQ(grid->RunZone, (std::vector<std::uint16_t>{0, 1, 2, 0}));
  // A repeated row adds no runs: the last row points at the same four, 0 up to but not including
  // 4, as the first.
  EXPECT_EQ(grid->RowBegin[17], 0u);
  EXPECT_EQ(grid->RowEnd[17], 4u);
  // Packed and read back, the repeated rows still shared.
  std::optional<ZoneGrid> back = DecodeZoneGrid(EncodeZoneGrid(*grid), error);
  ASSERT_TRUE(back) << error;
  EXPECT_EQ(*back, *grid);
}

// Each text has one fault, and the error must name the line it stands on. 35 columns of 10 degrees
// make 350, not 360; zone 3 is refused because Head lists two; a control byte of the text is shown
// as '?'.
TEST(ZoneText, RefusesFaultsWithTheirLine) {
  struct Case {
    std::string Text;
    const char* Error;
  } cases[] = {
      {"TARVEK land\n", "zones.txt:1: the first line is not \"TARVEK zones\""},
      {"TARVEK zones\nsource x\nstep 10\ncolumns 35\nrows 18\nzones 1\nA\n",
       "zones.txt:3: the step, columns and rows do not cover the globe"},
      {Head + Rows("0*36", "0*35"), "zones.txt:10: the runs do not add up to the columns"},
      {Head + Rows("0*36", "0*37"), "zones.txt:10: the runs do not add up to the columns"},
      {Head + Rows("3*36", "="), "zones.txt:9: zone 3 is not listed"},
      {Head + Rows("0*x", "="), "zones.txt:9: \"0*x\" is no run (ZONE or ZONE*COUNT)"},
      {Head + Rows("0*3\x1b[2J", "="), "zones.txt:9: \"0*3?[2J\" is no run (ZONE or ZONE*COUNT)"},
      {Head + Rows("=", "="), "zones.txt:9: the first row repeats none"},
      {Head + "0*36\n", "zones.txt:9: the text ends within the rows"},
      {Head + Rows("0*36", "=") + "0*36\n", "zones.txt:27: a line after the last row"},
      {"TARVEK zones\nsource x\nstep 10\ncolumns 36\nrows 18\nzones 1\n../etc\n",
       "zones.txt:7: \"../etc\" is no zone name"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(ParseZoneText(c.Text, error)) << c.Error;
    EXPECT_EQ(error, c.Error);
  }
}

TEST(ZoneFile, RefusesBytesThatAreNoWholeZoneFile) {
  std::string error;
  // The rows after the first are a single run of 36, so the file ends with a run that fills its
  // row alone, and the changed bytes below hit a run whose values are known.
  std::optional<ZoneGrid> grid = ParseZoneText(Head + Rows("0*10 1*20 2 0*5", "1*36"), error);
  ASSERT_TRUE(grid) << error;
  std::vector<std::uint8_t> bytes = EncodeZoneGrid(*grid);
  // Cut anywhere, the file is refused, never read beyond its end.
  for (std::size_t size = 0; size < bytes.size(); ++size) {
    // Starts with no bytes at all and stops one short of the whole, so each shorter length is
    // tried.
    EXPECT_FALSE(DecodeZoneGrid(std::span(bytes).first(size), error)) << size;
  }
  std::vector<std::uint8_t> longer = bytes;
  longer.push_back(0);
  EXPECT_FALSE(DecodeZoneGrid(longer, error));
  EXPECT_EQ(error, "it goes on after its last row");
  // The last run's zone number past the names.
  std::vector<std::uint8_t> badZone = bytes;
  // The zone number of the last run starts two bytes before the end; the names go only up to 2.
  badZone[badZone.size() - 2] = 9;
  EXPECT_FALSE(DecodeZoneGrid(badZone, error));
  EXPECT_EQ(error, "a run names a zone the file does not hold");
  // The last run's length past the row.
  std::vector<std::uint8_t> badRun = bytes;
  // The run's length stands before its zone number, four bytes from the end.
  badRun[badRun.size() - 4] = 37;
  EXPECT_FALSE(DecodeZoneGrid(badRun, error));
  EXPECT_EQ(error, "a row's runs do not fill it");
  std::vector<std::uint8_t> badMagic = bytes;
  badMagic[0] = 'X';
  EXPECT_FALSE(DecodeZoneGrid(badMagic, error));
  EXPECT_EQ(error, "it is no zone file");
}

// A zone name is also a path below the system's tz database, so a slash may only stand between two
// parts, and "..", blanks and control bytes are refused. The last name has only letters and digits
// and fails by its length.
TEST(ZoneFile, NamesThatMayStandForAZone) {
  for (const char* name : {"Asia/Tokyo", "America/Argentina/Salta", "Etc/GMT+5", "America/Port-au-Prince", "UTC"}) {
    EXPECT_TRUE(IsZoneName(name)) << name;
  }
  for (const char* name : {"", "/etc", "Asia/", "Asia//Tokyo", "../x", "Asia/Tokyo\x1b[2J", "Asia Tokyo",
                           "A2345678901234567890123456789012345678901234567890123456789012345"}) {
    EXPECT_FALSE(IsZoneName(name)) << name;
  }
}

TEST(ZoneFile, TheSuppliedTextIsTheBuiltFile) {
  // The fixture path is joined to the rest as string literals, so the macro must be a quoted
  // string. A file that cannot be opened gives an empty text, and the fault then shows in the
  // parser's error.
  std::ifstream in(TARVEK_ZONE_FIXTURES "/../../data/zones/zones.txt", std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::string error;
  std::optional<ZoneGrid> grid = ParseZoneText(text, error);
  ASSERT_TRUE(grid) << error;
  // Fails when zones.txt is changed and ZONES.DAT is not packed again from it.
  EXPECT_EQ(*grid, BuiltZoneGrid());
  // 7200 columns over 360 degrees and 3600 rows over 180 make cells of 0.05 degrees.
  EXPECT_EQ(grid->Columns, 7200);
  EXPECT_EQ(grid->Rows, 3600);
  EXPECT_GT(grid->Names.size(), 400u);
}

}  // namespace

}  // namespace tarvek

// The two rows of the local times on the page of one place: a zone the
// system's tz database does not hold named in the row, and a zone file that
// cannot be read said why, each row within its 78 characters and cut with
// "..." only where no shorter wording fits.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "model/answer/place_detail.h"

namespace tarvek {

using namespace std::chrono;

TEST(LocalTimeLines, EveryFaultAndUnknownZoneFitsItsRow) {
  const sys_seconds moment = sys_days{year{2024} / March / 5} + hours{18} + minutes{12};
  struct Case {
    EndZones Zones;
    const char* Place;
    const char* Station;
  };
  const std::string longZone(60, 'Z');
  const Case cases[] = {
      {{"Nowhere/Fake", "Asia/Tokyo", ""},
       "Local time at the place: not known: no zone Nowhere/Fake in the tz database",
       "Local time at the station: 03:12 JST (UTC+9), Wednesday"},
      {{"Asia/Tokyo", "Nowhere/Fake", ""},
       "Local time at the place: 03:12 JST (UTC+9), Wednesday",
       "Local time at the station: not known: no zone Nowhere/Fake in the tz database"},
      {{"Abc/D", "Abc/D", ""},
       "Local time at the place: not known: no zone Abc/D in the system's tz database",
       "Local time at the station: not known: no zone Abc/D in the tz database"},
      {{"America/Argentina/Fake_Rivadavia", "", ""},
       "Local time at the place: not known: no zone America/Argentina/Fake_Rivadavia",
       "Local time at the station: not known, no zone for the position"},
      {{longZone, "", ""},
       "Local time at the place: not known: no zone ZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZ...",
       "Local time at the station: not known, no zone for the position"},
      {{"", "", "ZONES.DAT: it is missing"},
       "Local time at the place: not known, ZONES.DAT: it is missing",
       "Local time at the station: not known, ZONES.DAT: it is missing"},
      {{"", "", "ZONES.DAT: it is too large to be a zone file"},
       "Local time at the place: ZONES.DAT: it is too large to be a zone file",
       "Local time at the station: ZONES.DAT: it is too large to be a zone file"},
      {{"", "", "ZONES.DAT: too many levels of symbolic links"},
       "Local time at the place: ZONES.DAT: too many levels of symbolic links",
       "Local time at the station: ZONES.DAT: too many levels of symbolic links"},
  };
  for (const Case& each : cases) {
    SCOPED_TRACE(each.Zones.Place + "|" + each.Zones.Station + "|" + each.Zones.Fault);
    std::vector<std::string> lines = LocalTimeLines(each.Zones, moment);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], each.Place);
    EXPECT_EQ(lines[1], each.Station);
    for (const std::string& line : lines) EXPECT_LE(line.size(), 78u) << line;
  }
}

}  // namespace tarvek

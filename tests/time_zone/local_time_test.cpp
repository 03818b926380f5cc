// The local time in a zone at a moment, from the system's tz database,
// against what `TZ=zone date` says under faketime for the same moment: at
// each named place of the fixture (the zone the lookup gives there), with
// summer time switching on and off, Nepal's, Chatham's and Lord Howe's odd
// offsets and the date line's +14 and -11.
#include <gtest/gtest.h>

#include "model/time_zone/local_time.h"
#include "model/time_zone/zone_lookup.h"
#include "tests/support/fake_time.h"
#include "tests/support/run_command.h"
#include "tests/time_zone/zone_fixture.h"

namespace tarvek {

namespace {

using namespace std::chrono;

// What date(1) prints for the moment in the zone, its clock stopped there by
// libfaketime preloaded into it (the faketime wrapper needs POSIX semaphores,
// which a busy machine may refuse it), the moment given in seconds since the
// epoch, which no zone can misread: "01:59 CET +0100 Sunday".
std::string DateSays(const std::string& zone, sys_seconds moment) {
  int status = 0;
  std::string printed = RunCommand(
      {"env", "LD_PRELOAD=" + FakeTimeLibrary(), "FAKETIME_FMT=%s",
       "FAKETIME=" + std::to_string(moment.time_since_epoch().count()), "TZ=" + zone, "date", "+%H:%M %Z %z %A"},
      CommandOutput::OutOnly, &status);
  EXPECT_EQ(status, 0) << printed;
  if (!printed.empty() && printed.back() == '\n') printed.pop_back();
  return printed;
}

// The same from the library: "01:59 CET +0100 Sunday".
std::string WeSay(const LocalTime& local) {
  static constexpr const char* Days[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
  long minutes = static_cast<long>(local.Offset.count()) / 60;
  char offset[40];
  std::snprintf(offset, sizeof offset, "%c%02ld%02ld", minutes < 0 ? '-' : '+', std::labs(minutes) / 60,
                std::labs(minutes) % 60);
  weekday day{floor<days>(local.Wall)};
  return WallClockText(local) + " " + local.Abbreviation + " " + offset + " " + Days[day.c_encoding()];
}

bool HaveFakeTime() { return !FakeTimeLibrary().empty(); }

TEST(LocalTime, EveryNamedPlaceAgreesWithDateUnderFaketime) {
  if (!HaveFakeTime()) GTEST_SKIP() << "faketime is not installed";
  for (const ZonePlace& place : ReadZonePlaces()) {
    std::string zone(ZoneAt(BuiltZoneGrid(), place.Position));
    LocalTime local = LocalTimeAt(zone, place.Moment);
    ASSERT_TRUE(local.Known) << place.Name << ": " << zone;
    EXPECT_EQ(WeSay(local), DateSays(zone, place.Moment)) << place.Name << " (" << zone << ")";
  }
}

TEST(LocalTime, TheLinesOfThePage) {
  struct Case {
    const char* Zone;
    sys_seconds Moment;
    const char* Text;
  } cases[] = {
      {"Asia/Tokyo", sys_days{2024y / March / 5} + 18h + 12min, "03:12 JST (UTC+9), Wednesday"},
      {"America/Chicago", sys_days{2024y / March / 5} + 18h + 12min, "12:12 CST (UTC-6), Tuesday"},
      {"Asia/Kathmandu", sys_days{2024y / January / 15} + 6h, "11:45 +0545 (UTC+5:45), Monday"},
      {"Pacific/Chatham", sys_days{2024y / January / 15} + 6h, "19:45 +1345 (UTC+13:45), Monday"},
      {"Pacific/Kiritimati", sys_days{2024y / January / 15} + 10h + 30min, "00:30 +14 (UTC+14), Tuesday"},
      {"Pacific/Pago_Pago", sys_days{2024y / January / 15} + 10h + 30min, "23:30 SST (UTC-11), Sunday"},
      {"America/St_Johns", sys_days{2024y / January / 15} + 12h, "08:30 NST (UTC-3:30), Monday"},
      {"Australia/Lord_Howe", sys_days{2024y / April / 6} + 15h, "01:30 +1030 (UTC+10:30), Sunday"},
      {"Etc/GMT+3", sys_days{2024y / March / 5} + 18h + 12min, "15:12 -03 (UTC-3), Tuesday"},
      {"Etc/GMT", sys_days{2024y / March / 5}, "00:00 GMT (UTC+0), Tuesday"},
  };
  for (const Case& c : cases) EXPECT_EQ(LocalTimeText(LocalTimeAt(c.Zone, c.Moment)), c.Text) << c.Zone;
}

TEST(LocalTime, SummerTimeSwitchesAtItsSecond) {
  // Europe on the last Sunday of March at 01:00 UTC, the United States on the
  // second Sunday of March at 02:00 local, Lord Howe by half an hour.
  struct Case {
    const char* Zone;
    sys_seconds Switch;
    const char* Before;
    const char* After;
  } cases[] = {
      {"Europe/Berlin", sys_days{2024y / March / 31} + 1h, "CET", "CEST"},
      {"Europe/Lisbon", sys_days{2024y / March / 31} + 1h, "WET", "WEST"},
      {"America/New_York", sys_days{2024y / March / 10} + 7h, "EST", "EDT"},
      {"America/Denver", sys_days{2024y / March / 10} + 9h, "MST", "MDT"},
      {"Australia/Lord_Howe", sys_days{2024y / April / 6} + 15h, "+11", "+1030"},
  };
  for (const Case& c : cases) {
    LocalTime before = LocalTimeAt(c.Zone, c.Switch - 1s);
    LocalTime after = LocalTimeAt(c.Zone, c.Switch);
    EXPECT_EQ(before.Abbreviation, c.Before) << c.Zone;
    EXPECT_EQ(after.Abbreviation, c.After) << c.Zone;
    EXPECT_NE(before.Offset, after.Offset) << c.Zone;
  }
  // Arizona keeps standard time all year.
  EXPECT_EQ(LocalTimeAt("America/Phoenix", sys_days{2024y / July / 1}).Offset, -7h);
}

TEST(LocalTime, AZoneTheSystemDoesNotKnowIsSaidSoAndNotGuessed) {
  for (const char* zone : {"Asia/Atlantis", "", "Etc/GMT+15", "../../etc/passwd", "asia/tokyo"}) {
    LocalTime local = LocalTimeAt(zone, sys_days{2024y / March / 5});
    EXPECT_FALSE(local.Known) << zone;
    EXPECT_TRUE(local.Abbreviation.empty()) << zone;
    EXPECT_EQ(LocalTimeText(local), "not known: no zone " + std::string(zone) + " in the system's tz database");
  }
}

TEST(LocalTime, OffsetTexts) {
  EXPECT_EQ(UtcOffsetText(0s), "UTC+0");
  EXPECT_EQ(UtcOffsetText(9h), "UTC+9");
  EXPECT_EQ(UtcOffsetText(-11h), "UTC-11");
  EXPECT_EQ(UtcOffsetText(5h + 45min), "UTC+5:45");
  EXPECT_EQ(UtcOffsetText(-(3h + 30min)), "UTC-3:30");
  EXPECT_EQ(UtcOffsetText(-30min), "UTC-0:30");
}

}  // namespace

}  // namespace tarvek

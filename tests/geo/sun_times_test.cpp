#include "model/geo/sun_times.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>
#include <string_view>
#include <tuple>

namespace tarvek {

using namespace std::chrono;

namespace {

// One place on one UTC day and what the ephemeris says: "hh:mm" UTC, "none"
// when no such event falls within the day, "up" or "down" when the Sun stays
// above or below the horizon the whole day.
struct SunCase {
  const char* place;
  double latitude, longitude;  // north positive, WEST positive
  year_month_day date;
  const char* sunrise;
  const char* sunset;
};

std::string DateText(year_month_day date) {
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(date.year()), static_cast<unsigned>(date.month()),
                static_cast<unsigned>(date.day()));
  return text;
}

int Minutes(std::string_view clock) {
  return (clock[0] - '0') * 600 + (clock[1] - '0') * 60 + (clock[3] - '0') * 10 + (clock[4] - '0');
}

// Both events within two minutes of the reference, present where it has
// them, and the day's state to match.
void ExpectTimes(const SunCase& c) {
  SCOPED_TRACE(testing::Message() << c.place << " on " << DateText(c.date));
  std::string_view rise = c.sunrise;
  std::string_view set = c.sunset;
  SunTimes times = ComputeSunTimes(FromWestLongitude(c.latitude, c.longitude), sys_days{c.date});
  if (rise == "up" || rise == "down") {
    EXPECT_EQ(times, (SunTimes{rise == "up" ? SunState::MidnightSun : SunState::PolarNight}));
    return;
  }
  EXPECT_EQ(times.State, SunState::RisesOrSets);
  for (auto [expected, actual, what] : {std::tuple{rise, times.Sunrise, "sunrise"}, {set, times.Sunset, "sunset"}}) {
    if (expected == "none") {
      EXPECT_EQ(actual, NoSunEvent) << what;
    } else {
      ASSERT_NE(actual, NoSunEvent) << what;
      EXPECT_LE(std::abs(actual - Minutes(expected)), 2) << what << " at " << actual << " minutes, not " << expected;
    }
  }
}

}  // namespace

// Reference: PyEphem 4.1.4 (Debian's python3-ephem; the Sun from VSOP87,
// with nutation, aberration and delta T), the Sun's centre 50' below a sea
// level horizon, no refraction of its own. tests/geo/sun_times_reference.py
// printed these rows. Spot checks against the published tables agree: London
// on 21 June 2024 rises 04:43 BST, New York 05:25 EDT and sets 20:31 EDT,
// Sydney rises 07:00 AEST, Tokyo 04:26 JST.
//
// Far west the first sunset after 00:00 UTC is the evening before, by local
// date (New York in June, Honolulu, Ushuaia in December); far east the first
// sunrise is the next local morning (Tokyo, Sydney, Auckland).
TEST(SunTimes, AgreeWithAnEphemerisWithinTwoMinutesBetween65SouthAnd65North) {
  const SunCase cases[] = {
      {"London", 51.5074, 0.1278, 2024y / 3 / 20, "06:02", "18:14"},
      {"London", 51.5074, 0.1278, 2024y / 6 / 21, "03:43", "20:22"},
      {"London", 51.5074, 0.1278, 2024y / 9 / 22, "05:47", "17:58"},
      {"London", 51.5074, 0.1278, 2024y / 12 / 21, "08:04", "15:54"},
      {"London", 51.5074, 0.1278, 2025y / 2 / 10, "07:23", "17:07"},
      {"New York", 40.7128, 74.006, 2024y / 3 / 20, "10:59", "23:09"},
      {"New York", 40.7128, 74.006, 2024y / 6 / 21, "09:25", "00:31"},
      {"New York", 40.7128, 74.006, 2024y / 9 / 22, "10:44", "22:52"},
      {"New York", 40.7128, 74.006, 2024y / 12 / 21, "12:17", "21:32"},
      {"New York", 40.7128, 74.006, 2025y / 2 / 10, "11:56", "22:25"},
      {"Chicago, the tests' station", 41.93, 87.82, 2024y / 3 / 20, "11:54", "00:03"},
      {"Chicago, the tests' station", 41.93, 87.82, 2024y / 6 / 21, "10:16", "01:30"},
      {"Chicago, the tests' station", 41.93, 87.82, 2024y / 9 / 22, "11:39", "23:47"},
      {"Chicago, the tests' station", 41.93, 87.82, 2024y / 12 / 21, "13:16", "22:23"},
      {"Chicago, the tests' station", 41.93, 87.82, 2025y / 2 / 10, "12:53", "23:18"},
      {"Quito", -0.1807, 78.4678, 2024y / 3 / 20, "11:18", "23:24"},
      {"Quito", -0.1807, 78.4678, 2024y / 6 / 21, "11:12", "23:19"},
      {"Quito", -0.1807, 78.4678, 2024y / 9 / 22, "11:03", "23:10"},
      {"Quito", -0.1807, 78.4678, 2024y / 12 / 21, "11:08", "23:16"},
      {"Quito", -0.1807, 78.4678, 2025y / 2 / 10, "11:24", "23:32"},
      {"Singapore", 1.3521, -103.8198, 2024y / 3 / 20, "23:09", "11:15"},
      {"Singapore", 1.3521, -103.8198, 2024y / 6 / 21, "23:01", "11:13"},
      {"Singapore", 1.3521, -103.8198, 2024y / 9 / 22, "22:54", "11:01"},
      {"Singapore", 1.3521, -103.8198, 2024y / 12 / 21, "23:02", "11:04"},
      {"Singapore", 1.3521, -103.8198, 2025y / 2 / 10, "23:17", "11:21"},
      {"Honolulu", 21.3069, 157.8583, 2024y / 3 / 20, "16:35", "04:42"},
      {"Honolulu", 21.3069, 157.8583, 2024y / 6 / 21, "15:51", "05:16"},
      {"Honolulu", 21.3069, 157.8583, 2024y / 9 / 22, "16:20", "04:28"},
      {"Honolulu", 21.3069, 157.8583, 2024y / 12 / 21, "17:05", "03:55"},
      {"Honolulu", 21.3069, 157.8583, 2025y / 2 / 10, "17:04", "04:27"},
      {"Tokyo", 35.6762, -139.6503, 2024y / 3 / 20, "20:44", "08:53"},
      {"Tokyo", 35.6762, -139.6503, 2024y / 6 / 21, "19:26", "10:01"},
      {"Tokyo", 35.6762, -139.6503, 2024y / 9 / 22, "20:30", "08:38"},
      {"Tokyo", 35.6762, -139.6503, 2024y / 12 / 21, "21:48", "07:32"},
      {"Tokyo", 35.6762, -139.6503, 2025y / 2 / 10, "21:33", "08:18"},
      {"Sydney", -33.8688, -151.2093, 2024y / 3 / 20, "19:59", "08:06"},
      {"Sydney", -33.8688, -151.2093, 2024y / 6 / 21, "21:00", "06:54"},
      {"Sydney", -33.8688, -151.2093, 2024y / 9 / 22, "19:43", "07:52"},
      {"Sydney", -33.8688, -151.2093, 2024y / 12 / 21, "18:41", "09:06"},
      {"Sydney", -33.8688, -151.2093, 2025y / 2 / 10, "19:26", "08:53"},
      {"Cape Town", -33.9249, -18.4241, 2024y / 3 / 20, "04:50", "16:57"},
      {"Cape Town", -33.9249, -18.4241, 2024y / 6 / 21, "05:51", "15:45"},
      {"Cape Town", -33.9249, -18.4241, 2024y / 9 / 22, "04:35", "16:43"},
      {"Cape Town", -33.9249, -18.4241, 2024y / 12 / 21, "03:32", "17:57"},
      {"Cape Town", -33.9249, -18.4241, 2025y / 2 / 10, "04:17", "17:44"},
      {"Auckland", -36.8485, -174.7633, 2024y / 3 / 20, "18:25", "06:32"},
      {"Auckland", -36.8485, -174.7633, 2024y / 6 / 21, "19:34", "05:12"},
      {"Auckland", -36.8485, -174.7633, 2024y / 9 / 22, "18:09", "06:17"},
      {"Auckland", -36.8485, -174.7633, 2024y / 12 / 21, "16:59", "07:40"},
      {"Auckland", -36.8485, -174.7633, 2025y / 2 / 10, "17:47", "07:23"},
      {"Apia", -13.8333, 171.7667, 2024y / 3 / 20, "17:31", "05:38"},
      {"Apia", -13.8333, 171.7667, 2024y / 6 / 21, "17:50", "05:08"},
      {"Apia", -13.8333, 171.7667, 2024y / 9 / 22, "17:16", "05:23"},
      {"Apia", -13.8333, 171.7667, 2024y / 12 / 21, "16:57", "05:53"},
      {"Apia", -13.8333, 171.7667, 2025y / 2 / 10, "17:24", "05:59"},
      {"Ushuaia", -54.8019, 68.303, 2024y / 3 / 20, "10:35", "22:44"},
      {"Ushuaia", -54.8019, 68.303, 2024y / 6 / 21, "12:59", "20:11"},
      {"Ushuaia", -54.8019, 68.303, 2024y / 9 / 22, "10:20", "22:32"},
      {"Ushuaia", -54.8019, 68.303, 2024y / 12 / 21, "07:52", "01:11"},
      {"Ushuaia", -54.8019, 68.303, 2025y / 2 / 10, "09:17", "00:19"},
      {"Anchorage", 61.2181, 149.9003, 2024y / 3 / 20, "15:58", "04:14"},
      {"Anchorage", 61.2181, 149.9003, 2024y / 6 / 21, "12:20", "07:43"},
      {"Anchorage", 61.2181, 149.9003, 2024y / 9 / 22, "15:46", "04:00"},
      {"Anchorage", 61.2181, 149.9003, 2024y / 12 / 21, "19:15", "00:41"},
      {"Anchorage", 61.2181, 149.9003, 2025y / 2 / 10, "17:55", "02:31"},
      {"Fairbanks", 64.8378, 147.7164, 2024y / 3 / 20, "15:49", "04:06"},
      {"Fairbanks", 64.8378, 147.7164, 2024y / 6 / 21, "10:58", "08:48"},
      {"Fairbanks", 64.8378, 147.7164, 2024y / 9 / 22, "15:36", "03:53"},
      {"Fairbanks", 64.8378, 147.7164, 2024y / 12 / 21, "19:59", "23:40"},
      {"Fairbanks", 64.8378, 147.7164, 2025y / 2 / 10, "18:05", "02:03"},
      {"Reykjavik", 64.1466, 21.9426, 2024y / 3 / 20, "07:27", "19:45"},
      {"Reykjavik", 64.1466, 21.9426, 2024y / 6 / 21, "02:55", "00:04"},
      {"Reykjavik", 64.1466, 21.9426, 2024y / 9 / 22, "07:12", "19:27"},
      {"Reykjavik", 64.1466, 21.9426, 2024y / 12 / 21, "11:23", "15:30"},
      {"Reykjavik", 64.1466, 21.9426, 2025y / 2 / 10, "09:39", "17:46"},
      {"Palmer Station", -64.7743, 64.0538, 2024y / 3 / 20, "10:17", "22:28"},
      {"Palmer Station", -64.7743, 64.0538, 2024y / 6 / 21, "14:26", "18:10"},
      {"Palmer Station", -64.7743, 64.0538, 2024y / 9 / 22, "10:01", "22:18"},
      {"Palmer Station", -64.7743, 64.0538, 2024y / 12 / 21, "05:22", "03:07"},
      {"Palmer Station", -64.7743, 64.0538, 2025y / 2 / 10, "08:10", "00:51"},
  };
  for (const SunCase& c : cases) ExpectTimes(c);
}

// The rise moves on by almost three minutes a day at 64 degrees near the
// equinox, so at a longitude where it comes at midnight UTC one UTC day has
// none (23:58 the day before, 00:01 the day after), and in spring one day has
// two (00:01 and 23:58), of which the first is the day's. Same reference.
TEST(SunTimes, ADayWithoutASunriseAndADayWithTwo) {
  const SunCase cases[] = {
      // The tests' station: the sunset of 17 March comes a moment after 00:00 UTC of the 18th.
      {"Chicago", 41.93, 87.82, 2026y / 3 / 17, "12:00", "24:00"},
      // The day's sunrise fell just before its 00:00 UTC: the first after it is the next day's.
      {"64 N 83.5 E", 64.0, -83.5, 2024y / 9 / 18, "24:01", "12:40"},
      {"64 N 89.75 E", 64.0, -89.75, 2024y / 3 / 20, "00:01", "12:17"},
  };
  for (const SunCase& c : cases) ExpectTimes(c);
}

// Beyond 65 degrees: midnight sun, polar night and the days next to them,
// where one event falls within the UTC day and the other does not, or the
// Sun dips below the horizon for only half an hour around midnight (found
// only when the hour angle's guess is held at midnight, where the Sun comes
// nearest the horizon, while the Sun's place settles). Same reference.
TEST(SunTimes, MidnightSunAndPolarNightAreSaidAsSuch) {
  const SunCase cases[] = {
      {"Tromso", 69.6492, -18.9553, 2024y / 5 / 16, "23:08", "22:12"},
      {"Tromso", 69.6492, -18.9553, 2024y / 5 / 17, "up", "up"},
      {"Tromso", 69.6492, -18.9553, 2024y / 6 / 21, "up", "up"},
      {"Tromso", 69.6492, -18.9553, 2024y / 7 / 25, "23:19", "22:23"},
      {"Tromso", 69.6492, -18.9553, 2024y / 7 / 29, "24:09", "21:34"},
      {"Tromso", 69.6492, -18.9553, 2024y / 11 / 26, "10:06", "10:56"},
      {"Tromso", 69.6492, -18.9553, 2024y / 11 / 27, "down", "down"},
      {"Tromso", 69.6492, -18.9553, 2024y / 12 / 21, "down", "down"},
      {"Tromso", 69.6492, -18.9553, 2025y / 1 / 15, "10:25", "11:23"},
      {"Longyearbyen", 78.2232, -15.6267, 2024y / 4 / 17, "23:14", "22:37"},
      {"Utqiagvik", 71.2906, 156.7887, 2024y / 5 / 10, "10:44", "10:02"},
      {"Utqiagvik", 71.2906, 156.7887, 2024y / 8 / 1, "10:51", "10:17"},
      {"North Pole", 90.0, 0.0, 2024y / 6 / 21, "up", "up"},
      {"North Pole", 90.0, 0.0, 2024y / 12 / 21, "down", "down"},
      {"South Pole", -90.0, 0.0, 2024y / 6 / 21, "down", "down"},
      {"South Pole", -90.0, 0.0, 2024y / 12 / 21, "up", "up"},
  };
  for (const SunCase& c : cases) ExpectTimes(c);
}

TEST(SunTimes, PositionsThatAreNoPlaceOnEarthHaveNoAnswer) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  const sys_days day{2024y / 6 / 21};
  const double positions[][2] = {{nan, 0}, {0, nan}, {inf, 0}, {-inf, 0}, {0, inf}, {0, -inf}, {90.5, 0}, {-91, 0}};
  for (const auto& p : positions) {
    EXPECT_EQ(ComputeSunTimes(FromWestLongitude(p[0], p[1]), day), SunTimes{}) << p[0] << ", " << p[1];
  }
  EXPECT_EQ(SunTimes{}.State, SunState::NoAnswer);
}

// Whatever the place and day, the answer is a state and times within the
// day, and a longitude round the globe once more is the same place.
TEST(SunTimes, AnyPlaceAndDayGivesTimesWithinTheDay) {
  const sys_days first{1990y / 1 / 1};
  for (int dayOffset = 0; dayOffset < 366 * 80; dayOffset += 173) {
    sys_days day = first + days{dayOffset};
    for (double latitude = -90; latitude <= 90; latitude += 7.5) {
      for (double longitude : {-180.0, -97.3, 0.0, 42.1, 179.99, 180.0}) {
        SunTimes times = ComputeSunTimes(FromWestLongitude(latitude, longitude), day);
        SCOPED_TRACE(testing::Message() << latitude << ", " << longitude << " on " << DateText(year_month_day{day}));
        ASSERT_NE(times.State, SunState::NoAnswer);
        for (int event : {times.Sunrise, times.Sunset}) {
          ASSERT_TRUE(event == NoSunEvent || (event >= 0 && event < 2 * 1440)) << event;
          // Away from the poles every day has its first sunrise and sunset, on it or on the next.
          if (std::fabs(latitude) < 60) {
            ASSERT_NE(event, NoSunEvent);
          }
        }
        bool anyEvent = times.Sunrise != NoSunEvent || times.Sunset != NoSunEvent;
        ASSERT_EQ(times.State == SunState::RisesOrSets, anyEvent);
        if (std::fabs(latitude) < 60) {
          ASSERT_EQ(times.State, SunState::RisesOrSets);
        }
        // A longitude beyond 180 is no position on the globe, as everywhere else.
        ASSERT_EQ(ComputeSunTimes(FromWestLongitude(latitude, longitude + 540), day).State, SunState::NoAnswer);
        ASSERT_EQ(ComputeSunTimes(FromWestLongitude(latitude, longitude - 720), day).State, SunState::NoAnswer);
      }
    }
  }
}

}  // namespace tarvek

// Days and moments in UTC: written as the programs write them and taken back
// as --date and --night take them; what is no such day or moment is refused.
#include "model/typed/utc_date.h"

#include <gtest/gtest.h>

#include <ctime>

namespace tarvek {

using namespace std::chrono;

TEST(UtcDate, WrittenAndTakenBack) {
  for (const char* text : {"2024-06-21", "2024-02-29", "0000-01-01", "9999-12-31"}) {
    std::optional<sys_days> day = ParseDay(text);
    ASSERT_TRUE(day) << text;
    EXPECT_EQ(UtcDayText(*day), text);
  }
  for (const char* text : {"2024-06-21T12:42Z", "2026-12-25T00:00Z", "2025-01-01T23:59Z"}) {
    std::optional<sys_seconds> moment = ParseUtcMinute(text);
    ASSERT_TRUE(moment) << text;
    EXPECT_EQ(UtcMinuteText(*moment), text);
  }
  sys_seconds moment = sys_days{year{2024} / June / 21} + hours{12} + minutes{42} + seconds{59};
  EXPECT_EQ(UtcMinuteText(moment), "2024-06-21T12:42Z");
  EXPECT_EQ(UtcClockText(moment), "12:42");
}

TEST(UtcDate, WhatIsNoDayOrMomentIsRefused) {
  for (const char* text : {"", "2023-02-29", "2024-13-01", "2024-00-10", "2024-6-21", "2024-06-21 ", "+024-06-21",
                           "2024/06/21", "2024-06-21T12:42Z"}) {
    EXPECT_FALSE(ParseDay(text)) << text;
  }
  for (const char* text : {"", "2024-06-21", "2024-06-21T24:00Z", "2024-06-21T12:60Z", "2024-06-21T12:42",
                           "2024-06-21t12:42Z", "2024/06/21T12:42Z", "2023-02-29T12:00Z", "2024-06-21T1:42Z"}) {
    EXPECT_FALSE(ParseUtcMinute(text)) << text;
  }
}

// The clock read in seconds is the system's clock (time() before and after it).
TEST(UtcDate, NowIsTheSystemClockInSeconds) {
  long long before = static_cast<long long>(std::time(nullptr));
  sys_time<milliseconds> now = UtcNowMilliseconds();
  long long after = static_cast<long long>(std::time(nullptr));
  long long seconds = floor<std::chrono::seconds>(now).time_since_epoch().count();
  EXPECT_GE(seconds, before);
  EXPECT_LE(seconds, after);
  EXPECT_GE(UtcNow().time_since_epoch().count(), seconds);
}

TEST(UtcDate, MillisecondsToTheNextMinute) {
  sys_time<milliseconds> minute = sys_days{year{2024} / June / 21} + hours{12} + minutes{42};
  EXPECT_EQ(MillisecondsToNextMinute(minute), 60000);
  EXPECT_EQ(MillisecondsToNextMinute(minute + milliseconds{59999}), 1);
  // Before 1970, and past 2262 where nanoseconds no longer reach.
  EXPECT_EQ(MillisecondsToNextMinute(sys_days{year{1600} / 1 / 1} + seconds{30}), 30000);
  EXPECT_EQ(MillisecondsToNextMinute(sys_days{year{9999} / 12 / 31} + hours{23} + minutes{59} + seconds{59}), 1000);
}

}  // namespace tarvek

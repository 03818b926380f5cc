// Days and moments in UTC: written as the programs write them and taken back
// as --date and --night take them; what is no such day or moment is refused.
#include "model/typed/utc_date.h"

#include <gtest/gtest.h>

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

}  // namespace tarvek

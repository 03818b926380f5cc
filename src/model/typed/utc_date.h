// Days and moments in UTC as the programs write and take them: 2024-06-21,
// and 2024-06-21T12:42Z for a moment to the minute.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace tarvek {

// YYYY-MM-DD.
std::string UtcDayText(std::chrono::sys_days day);

// HH:MM of the moment's day, its seconds dropped.
std::string UtcClockText(std::chrono::sys_seconds moment);

// YYYY-MM-DDTHH:MMZ, the moment's seconds dropped.
std::string UtcMinuteText(std::chrono::sys_seconds moment);

// The system clock's moment, read in seconds and milliseconds rather than
// through std::chrono::system_clock, whose 64-bit count of nanoseconds wraps
// round after 2262-04-11 and before 1677-09-21 and so gives a date centuries
// off. Every program reads "now" here. A clock beyond the dates the programs
// write (0000-01-01 to 9999-12-31) is held at the nearer end of them.
std::chrono::sys_seconds UtcNow();
std::chrono::sys_time<std::chrono::milliseconds> UtcNowMilliseconds();

// Milliseconds from the moment to the next whole minute of its clock (1 to
// 60000), for a page that is drawn again at each minute and sleeps between.
int MillisecondsToNextMinute(std::chrono::sys_time<std::chrono::milliseconds> moment);

// A day written YYYY-MM-DD, every digit where it belongs and the day one the
// calendar has; none otherwise.
std::optional<std::chrono::sys_days> ParseDay(std::string_view text);

// A moment written YYYY-MM-DDTHH:MMZ, likewise; none otherwise.
std::optional<std::chrono::sys_seconds> ParseUtcMinute(std::string_view text);

}  // namespace tarvek

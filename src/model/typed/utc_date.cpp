/*
 * Reads the system clock and turns UTC days and moments to and from text. The two bounds defined
 * first hold the clock to years of four digits, so the day text keeps its ten characters for any
 * moment read here. The minute text is put together from the day text and the clock text, and the
 * minute parser hands its first ten characters to the day parser, so a change to either day form
 * changes the longer one too. The parsers check the length before they look at single characters.
 */
#include "model/typed/utc_date.h"

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <ctime>

namespace tarvek {

namespace {

// The digits at [at, at + length) as a number; -1 when one is no digit.
int DigitsAt(std::string_view text, std::size_t at, std::size_t length) {
  // No bounds are checked here: callers make sure of the text's length first. With at most four
  // digits asked for, the value cannot overflow.
  int value = 0;
  for (std::size_t i = at; i < at + length; ++i) {
    if (!std::isdigit(static_cast<unsigned char>(text[i]))) return -1;
    value = value * 10 + (text[i] - '0');
  }
  return value;
}

// The first and the last second the programs write a date for.
constexpr std::chrono::sys_seconds FirstMoment{std::chrono::sys_days{std::chrono::year{0} / 1 / 1}};
// 86399 seconds after midnight is 23:59:59.
constexpr std::chrono::sys_seconds LastMoment{std::chrono::sys_days{std::chrono::year{9999} / 12 / 31} +
                                              std::chrono::seconds{86399}};

}  // namespace

std::chrono::sys_time<std::chrono::milliseconds> UtcNowMilliseconds() {
  timespec clock{};
  if (clock_gettime(CLOCK_REALTIME, &clock) != 0) {
    clock.tv_sec = std::time(nullptr);
    clock.tv_nsec = 0;
  }
  // The bounds are compared in whole seconds, before the milliseconds are added, so 23:59:59.999
  // of the last day still passes as it is.
  std::chrono::sys_seconds seconds{std::chrono::seconds{static_cast<std::int64_t>(clock.tv_sec)}};
  if (seconds < FirstMoment) return FirstMoment;
  if (seconds > LastMoment) return LastMoment;
  return seconds + std::chrono::milliseconds{clock.tv_nsec / 1000000};
}

// Floor, not truncation: half a second before 1970 belongs to the second -1, not 0.
std::chrono::sys_seconds UtcNow() { return std::chrono::floor<std::chrono::seconds>(UtcNowMilliseconds()); }

std::string UtcDayText(std::chrono::sys_days day) {
  std::chrono::year_month_day date{day};
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(date.year()), static_cast<unsigned>(date.month()),
                static_cast<unsigned>(date.day()));
  return text;
}

int MillisecondsToNextMinute(std::chrono::sys_time<std::chrono::milliseconds> moment) {
  auto intoMinute = moment.time_since_epoch() % std::chrono::minutes(1);
  // Before 1970 the remainder is negative.
  if (intoMinute.count() < 0) intoMinute += std::chrono::minutes(1);
  // 12:42:59.250 is 59250 into its minute and gives 750; a whole minute gives 60000, never 0.
  return static_cast<int>(60000 - intoMinute.count());
}

std::string UtcClockText(std::chrono::sys_seconds moment) {
  // Floor to the day keeps the time of day from 00:00 up, before 1970 too.
  std::chrono::hh_mm_ss clock{moment - std::chrono::floor<std::chrono::days>(moment)};
  char text[8];
  std::snprintf(text, sizeof text, "%02d:%02d", static_cast<int>(clock.hours().count()),
                static_cast<int>(clock.minutes().count()));
  return text;
}

std::string UtcMinuteText(std::chrono::sys_seconds moment) {
  std::string text = UtcDayText(std::chrono::floor<std::chrono::days>(moment));
  text += 'T';
  text += UtcClockText(moment);
  text += 'Z';
  return text;
}

std::optional<std::chrono::sys_days> ParseDay(std::string_view text) {
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
  int year = DigitsAt(text, 0, 4), month = DigitsAt(text, 5, 2), day = DigitsAt(text, 8, 2);
  if (year < 0 || month < 0 || day < 0) return std::nullopt;
  std::chrono::year_month_day date{std::chrono::year{year}, std::chrono::month{static_cast<unsigned>(month)},
                                   std::chrono::day{static_cast<unsigned>(day)}};
  // Turns away 2023-02-29 or month 13, which are digits in the right places but no day.
  if (!date.ok()) return std::nullopt;
  return std::chrono::sys_days{date};
}

std::optional<std::chrono::sys_seconds> ParseUtcMinute(std::string_view text) {
  if (text.size() != 17 || text[10] != 'T' || text[13] != ':' || text[16] != 'Z') return std::nullopt;
  std::optional<std::chrono::sys_days> day = ParseDay(text.substr(0, 10));
  int hour = DigitsAt(text, 11, 2), minute = DigitsAt(text, 14, 2);
  // 24:00 is refused; midnight is 00:00 of the next day.
  if (!day || hour < 0 || hour > 23 || minute < 0 || minute > 59) return std::nullopt;
  return *day + std::chrono::hours{hour} + std::chrono::minutes{minute};
}

}  // namespace tarvek

// Sunrise and sunset in UTC at one place on one UTC calendar day.
#pragma once

#include <chrono>

#include "model/geo/geo_position.h"

namespace tarvek {

enum class SunState {
  NoAnswer,     // the position is no place on Earth (not a number, or beyond a pole)
  RisesOrSets,  // a sunrise or a sunset, or both, fall within the day
  MidnightSun,  // the Sun stays above the horizon the whole day
  PolarNight,   // the Sun stays below the horizon the whole day
};

// In place of a time: no such event falls within the day.
inline constexpr int NoSunEvent = -1;

struct SunTimes {
  SunState State = SunState::NoAnswer;
  // The first sunrise and the first sunset from 00:00 UTC of the day on, in
  // minutes after 00:00 UTC, rounded to the nearest minute: 0 to 1439 within
  // the day; 1440 to 2879 when the day itself has none (its event crossed
  // midnight UTC) and the next day has it; else NoSunEvent (always both when
  // the state is not RisesOrSets).
  int Sunrise = NoSunEvent;
  int Sunset = NoSunEvent;
  friend bool operator==(const SunTimes&, const SunTimes&) = default;
};

// The Sun's centre 0.833 degrees below the horizon: its upper limb on the
// horizon, refraction included. The date is a UTC calendar day, e.g.
// std::chrono::floor<std::chrono::days>(UtcNow()).
// Within a minute of an ephemeris between 65 degrees south and north, and
// close to it beyond; a Sun that only grazes the horizon may be missed there.
SunTimes ComputeSunTimes(const GeoPosition& place, std::chrono::sys_days date);

}  // namespace tarvek

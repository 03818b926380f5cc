// Spots for the page's tests: a live line read as the nodes send it, and an
// answer with a place, its bearing and range.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "model/spots/spot_answer.h"
#include "model/spots/spot_line.h"
#include "screens/spots_page/spots_board.h"

namespace tarvek {

// 4 January 2027, 12:00:00 UTC.
inline std::chrono::sys_seconds Noon() {
  using namespace std::chrono;
  return sys_days{year{2027} / January / 4} + hours{12};
}

// A live spot of call on kHz at hhmm UTC.
inline Spot LiveSpot(const std::string& call, const std::string& kHz, const std::string& hhmm,
                     const std::string& comment = "CW 599") {
  Spot spot;
  std::string line = "DX de W3LPL:     " + kHz + "  " + call + "  " + comment + "  " + hhmm + "Z";
  EXPECT_EQ(ParseSpotLine(line, spot), SpotLineKind::Spot) << line;
  return spot;
}

inline SpotAnswer PlaceAnswer(const std::string& place, int bearing, int miles, const std::string& continent = "AS") {
  SpotAnswer answer;
  answer.HasCountry = true;
  answer.Prefix = "JA1";
  answer.Place = place;
  answer.Continent = continent;
  answer.Position = {35.68, 139.69};
  answer.Paths.Kind = PathKind::Directions;
  answer.Paths.ShortBearing = bearing;
  answer.Paths.ShortMiles = miles;
  answer.Paths.ShortKilometres = static_cast<int>(miles * 1.609344 + 0.5);
  answer.Paths.LongBearing = (bearing + 180) % 360;
  answer.Range = miles;
  answer.Line = "QTH.DAT prefix JA1";
  return answer;
}

}  // namespace tarvek

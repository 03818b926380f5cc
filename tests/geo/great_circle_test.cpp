#include "model/geo/great_circle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace tarvek {

namespace {

// The station as the set-up program stores it: single-precision values widened.
const double stationLatitude = static_cast<double>(41.93f);
const double stationLongitude = static_cast<double>(87.82f);

// The tables write positions as the data files do: longitudes west positive;
// they compare what the list shows, the whole degrees and miles.
BearingAndRange Beam(double sLatitude, double sLongitude, double latitude, double longitude) {
  BearingAndRange shown =
      ListBearingAndRange(FromWestLongitude(sLatitude, sLongitude), FromWestLongitude(latitude, longitude));
  shown.Miles = 0;
  return shown;
}

BearingAndRange FromStation(double latitude, double longitude) {
  return Beam(stationLatitude, stationLongitude, latitude, longitude);
}

}  // namespace

// The whole miles are the exact distance with its fraction dropped; the
// antipode lies half the list's circle away.
TEST(BeamComputation, TheExactDistanceBehindTheWholeMiles) {
  ListStation station = PrepareListStation(FromWestLongitude(stationLatitude, stationLongitude));
  BearingAndRange losAngeles = ListBearingAndRange(station, FromWestLongitude(34.05, 118.24));
  EXPECT_EQ(losAngeles.Range, 1733);
  EXPECT_NEAR(losAngeles.Miles, 1733.678, 0.001);
  BearingAndRange antipode = ListBearingAndRange(station, FromWestLongitude(-stationLatitude, stationLongitude - 180));
  EXPECT_EQ(antipode.Range, 12441);
  EXPECT_NEAR(antipode.Miles, 12441.579, 0.001);
  EXPECT_EQ(ListBearingAndRange(station, FromWestLongitude(stationLatitude, stationLongitude)).Miles, 0);
}

TEST(BeamComputation, KnownPlacesFromTheStation) {
  struct Case {
    const char* place;
    double latitude, longitude;
    int bearing, range;
  };
  const Case cases[] = {
      {"London", 51.5, 0.12, 48, 3954},
      {"Rio de Janeiro", -22.9, 43.2, 138, 5310},
      {"Honolulu", 21.3, 157.85, 274, 4240},  // 273.76 rounds up on the west side too
      {"Tokyo", 35.68, -139.77, 323, 6291},
      {"Sydney", -33.87, -151.21, 260, 9238},
      {"Anchorage", 61.2, 149.9, 320, 2841},
      {"a little west of north", 60, 88.5, 359, 1249},
      {"a little east of north", 60, 87.0, 1, 1249},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FromStation(c.latitude, c.longitude), (BearingAndRange{c.bearing, c.range})) << c.place;
  }
}

TEST(BeamComputation, DegenerateRowsHaveSoundResults) {
  EXPECT_EQ(FromStation(stationLatitude, stationLongitude), (BearingAndRange{0, 0}));
  EXPECT_EQ(FromStation(stationLatitude, stationLongitude - 360), (BearingAndRange{0, 0}));
  EXPECT_EQ(FromStation(-stationLatitude, stationLongitude - 180), (BearingAndRange{0, 12441}));
  EXPECT_EQ(Beam(90, 0, -90, 45), (BearingAndRange{0, 12441}));
  EXPECT_EQ(Beam(90, 0, 90, 123), (BearingAndRange{0, 0}));
  // Due north and due south on the station's own longitude.
  EXPECT_EQ(FromStation(60, stationLongitude).Bearing, 0);
  EXPECT_EQ(FromStation(-10, stationLongitude).Bearing, 180);
  EXPECT_EQ(FromStation(-10, stationLongitude).Range, 3589);  // 51.93 degrees of arc
}

// From a pole the formula has no direction; the bearing is its limit from a
// hair's breadth off the pole on the station's own stored meridian: from the
// South Pole a place's longitude east of that meridian, from the North Pole
// half a turn less that.
TEST(BeamComputation, StationAtAPoleTakesBearingsOffThePoleOnItsMeridian) {
  struct Case {
    const char* place;
    double stationLatitude, stationLongitude, latitude, longitude;
    int bearing;
  };
  const double chicagoLat = stationLatitude, chicagoLon = stationLongitude;
  const Case cases[] = {
      {"South Pole to Cape Town", -90, 0, -33.92, -18.42, 18},
      {"South Pole to Sydney", -90, 0, -33.87, -151.21, 151},
      {"South Pole to Anchorage", -90, 0, 61.2, 149.9, 210},
      {"South Pole to Honolulu", -90, 0, 21.3, 157.85, 202},
      {"South Pole to Longyearbyen", -90, 0, 78.22, -15.65, 16},
      {"South Pole to Quito", -90, 0, -0.22, 78.5, 282},  // 281.5, halves up
      {"South Pole to a place on its meridian", -90, 0, -60, 0, 0},
      {"South Pole to the far side of its meridian", -90, 0, 10, 180, 180},
      {"North Pole to Chicago", 90, 0, chicagoLat, chicagoLon, 268},
      {"North Pole to Sydney", 90, 0, -33.87, -151.21, 29},
      {"North Pole to Quito", 90, 0, -0.22, 78.5, 259},
      {"North Pole to Cape Town", 90, 0, -33.92, -18.42, 162},
      {"North Pole to a place on its meridian", 90, 0, 60, 0, 180},
      // The station's own meridian counts, not Greenwich.
      {"South Pole on 87.82 W to Chicago", -90, chicagoLon, chicagoLat, chicagoLon, 0},
      {"South Pole on 87.82 W to London", -90, chicagoLon, 51.5, 0.12, 88},
      {"North Pole on 87.82 W to London", 90, chicagoLon, 51.5, 0.12, 92},
      // A latitude that the station file holds as -90 is the pole.
      {"just short of the South Pole in double precision", -89.9999999, 0, -33.87, -151.21, 151},
  };
  for (const Case& c : cases) {
    BearingAndRange result = Beam(c.stationLatitude, c.stationLongitude, c.latitude, c.longitude);
    EXPECT_EQ(result.Bearing, c.bearing) << c.place;
    // The range is the formula's, as it always was: 90 degrees of arc plus
    // or minus the place's latitude.
    double arc = c.stationLatitude < 0 ? 90 + c.latitude : 90 - c.latitude;
    EXPECT_NEAR(result.Range, arc * 60 * 1.151998, 1.5) << c.place;
  }
}

// A place is the station itself only when the two positions are the same as
// the station file holds them (single precision); any other place keeps its
// direction however near it lies.
TEST(BeamComputation, OnlyThePlaceOfTheStationHasNoDirection) {
  const double tokyoLat = static_cast<double>(35.68f), tokyoLon = static_cast<double>(-139.69f);
  // QTH.DAT holds the same figures in double precision, 3 cm away.
  EXPECT_EQ(Beam(tokyoLat, tokyoLon, 35.68, -139.69), (BearingAndRange{0, 0}));
  EXPECT_EQ(Beam(tokyoLat, tokyoLon, 35.68, -139.69 + 360), (BearingAndRange{0, 0}));
  EXPECT_EQ(FromStation(41.93, 87.82), (BearingAndRange{0, 0}));
  // 0.69 miles due south, and 0.5 miles east: a direction at 0 miles.
  EXPECT_EQ(FromStation(stationLatitude - 0.01, stationLongitude), (BearingAndRange{180, 0}));
  EXPECT_EQ(FromStation(stationLatitude, stationLongitude - 0.01).Bearing, 90);
  EXPECT_EQ(FromStation(stationLatitude, stationLongitude - 0.01).Range, 0);
  // At a pole every longitude is the same place.
  EXPECT_EQ(Beam(-90, 0, -90, 123), (BearingAndRange{0, 0}));
  EXPECT_EQ(Beam(-90, 0, -89.9999999, 17), (BearingAndRange{0, 0}));
}

TEST(BeamComputation, AnyNumbersGiveABearingAndRangeInRange) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  const double values[] = {0,    -0.0, 90,  -90,  180,  -180, 359.999, 1e-300, 1e300, -1e300, 4e9,
                           -4e9, nan,  inf, -inf, 91.5, -181, 720.25,  1e-320, 33.3,  -77.7};
  for (double sLat : values) {
    for (double sLon : {0.0, 87.82, -1e300, nan}) {
      ListStation station = PrepareListStation(FromWestLongitude(sLat, sLon));
      for (double lat : values) {
        for (double lon : values) {
          BearingAndRange r = ListBearingAndRange(station, FromWestLongitude(lat, lon));
          ASSERT_GE(r.Bearing, 0);
          ASSERT_LE(r.Bearing, 359);
          ASSERT_GE(r.Range, 0);
          ASSERT_LE(r.Range, 12441);
        }
      }
    }
  }
  EXPECT_EQ(FromStation(nan, 10), (BearingAndRange{0, 0}));
  EXPECT_EQ(FromStation(10, inf), (BearingAndRange{0, 0}));
  // Beyond a pole is no place either, as on its page and on the map: no
  // figures, whatever the formula would give for it.
  for (double latitude : {91.0, -90.5, 1e308, -1e308}) {
    EXPECT_EQ(FromStation(latitude, 10), (BearingAndRange{0, 0})) << latitude;
    EXPECT_EQ(FromStation(latitude, 10).Miles, 0) << latitude;
  }
  // So is a longitude beyond 180, however near the turn back it lies.
  for (double longitude : {181.0, -180.5, 540.0, -720.0, 1e308, -1e308}) {
    EXPECT_EQ(FromStation(10, longitude), (BearingAndRange{0, 0})) << longitude;
  }
  EXPECT_NE(FromStation(90, 10), (BearingAndRange{0, 0}));
  EXPECT_NE(FromStation(-10, 180), (BearingAndRange{0, 0}));
  EXPECT_NE(FromStation(-10, -180), (BearingAndRange{0, 0}));
  EXPECT_NE(FromStation(-90, 180), (BearingAndRange{0, 0}));
  EXPECT_EQ(FromStation(-90, 1e308), (BearingAndRange{0, 0})) << "not even at a pole";
}

TEST(BeamComputation, PreparedStationGivesTheSameBits) {
  ListStation station = PrepareListStation(FromWestLongitude(stationLatitude, stationLongitude));
  for (double lat = -89.5; lat < 90; lat += 7.3) {
    for (double lon = -179.5; lon < 180; lon += 11.1) {
      EXPECT_EQ(ListBearingAndRange(station, FromWestLongitude(lat, lon)),
                ListBearingAndRange(FromWestLongitude(stationLatitude, stationLongitude), FromWestLongitude(lat, lon)));
    }
  }
}

}  // namespace tarvek

namespace tarvek {

namespace {

// The list's computation written out literally, every sine and cosine of
// the formula taken as first designed (longitudes east positive here).
BearingAndRange LiteralBeam(const GeoPosition& station, const GeoPosition& place) {
  using namespace great_circle_constants;
  double phiS = station.Latitude / DegreesPerRadian;
  double phiP = place.Latitude / DegreesPerRadian;
  double delta = place.Longitude / DegreesPerRadian - station.Longitude / DegreesPerRadian;
  if (delta > HalfTurn) delta = delta - HalfTurn * 2;
  if (delta < -HalfTurn) delta = HalfTurn * 2 + delta;
  double x = std::clamp(std::sin(phiS) * std::sin(phiP) + std::cos(phiS) * std::cos(phiP) * std::cos(delta), -1.0, 1.0);
  auto arcCosine = [](double v) {
    double angle = v != 0 ? std::atan(std::sqrt(1 - v * v) / v) : HalfTurn / 2;
    return v < 0 ? angle + HalfTurn : angle;
  };
  double d = arcCosine(x);
  double y = std::clamp((std::sin(phiP) - std::sin(phiS) * std::cos(d)) / (std::cos(phiS) * std::sin(d)), -1.0, 1.0);
  double degrees = arcCosine(y) * DegreesPerRadian;
  BearingAndRange result;
  result.Miles = ((d * MinutesPerDegree) * DegreesPerRadian) * MilesPerNauticalMile;
  result.Range = static_cast<int>(std::floor(result.Miles));
  double bearing = delta >= 0 ? std::floor(degrees + RoundingHalf) : std::floor(FullTurn - degrees + RoundingHalf);
  result.Bearing = bearing >= FullTurn ? 0 : static_cast<int>(bearing);
  return result;
}

// The point at a course (degrees) and an arc (radians) from a position.
GeoPosition Destination(const GeoPosition& from, double course, double arc) {
  const double radian = 3.14159265358979323846 / 180;
  double lat = from.Latitude * radian;
  double c = course * radian;
  double latitude = std::asin(std::sin(lat) * std::cos(arc) + std::cos(lat) * std::sin(arc) * std::cos(c));
  double longitude = from.Longitude * radian + std::atan2(std::sin(c) * std::sin(arc) * std::cos(lat),
                                                          std::cos(arc) - std::sin(lat) * std::sin(latitude));
  return {latitude / radian, std::remainder(longitude / radian, 360.0)};
}

}  // namespace

// The list's figures are those of the literal formula to the last bit, from
// stations over the globe (up to a hair from the poles) to places spread
// over it, and to places whose course lies within a hair of half a degree,
// or within a degree of the station or its antipode, where the rounding of
// the bearing is decided by the distance's own sine and cosine.
TEST(BeamComputation, TheSameBitsAsTheLiteralFormula) {
  std::uint64_t seed = 20240621;
  auto uniform = [&seed](double low, double high) {
    seed = seed * 6364136223846793005u + 1442695040888963407u;
    return low + (high - low) * static_cast<double>(seed >> 11) / 9007199254740992.0;
  };
  std::vector<GeoPosition> stations = {{41.93, -87.82}, {-33.87, 151.21}, {0, 0},      {89.99, 10},
                                       {-89.995, -170}, {60, 179.99},     {-45, -180}, {89.5, 0}};
  for (int i = 0; i < 12; ++i) stations.push_back({uniform(-89.9, 89.9), uniform(-180, 180)});
  int compared = 0;
  for (const GeoPosition& from : stations) {
    ListStation station = PrepareListStation(from);
    std::vector<GeoPosition> places;
    for (int i = 0; i < 20000; ++i) places.push_back({uniform(-90, 90), uniform(-180, 180)});
    for (int bearing = 0; bearing < 360; bearing += 7) {
      for (double arc : {0.001, 0.0087, 0.009, 0.02, 0.5, 1.5, 3.0, 3.132, 3.1325, 3.14}) {
        for (double hair : {-1e-9, -1e-12, 0.0, 1e-12, 1e-9, 2e-3, -2e-3}) {
          places.push_back(Destination(from, bearing + 0.5 + hair, arc));
        }
      }
    }
    for (const GeoPosition& place : places) {
      if (IsStationItself(station, place) || IsStationsAntipode(station, place)) continue;
      ASSERT_EQ(ListBearingAndRange(station, place), LiteralBeam(from, place))
          << from.Latitude << "," << from.Longitude << " to " << place.Latitude << "," << place.Longitude;
      ++compared;
    }
  }
  EXPECT_GT(compared, 400000);
}

}  // namespace tarvek

// The shipped prefix list and the QTH.DAT the build packs from it.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <numbers>
#include <string>

#include "model/data_text/qth_csv.h"
#include "model/data_text/qth_file.h"
#include "model/records/record_fields.h"

namespace tarvek {

namespace fs = std::filesystem;

namespace {

// Checks the shipped list from two sides: the packed file byte by byte against the rows of the
// CSV, and the rows themselves against geography. Each test that needs the list parses it afresh
// through ShippedList, and ByPrefix turns it into a lookup where rows are sought by name.
// GreatCircle supplies bearings and distances and has a test of its own, so a failure there should
// be settled before the geographic ones are believed. The packed file must come from this same
// CSV, as record i is compared with row i.
const fs::path CsvPath = fs::path(TARVEK_SOURCE_DIR) / "data" / "qth.csv";

// EXPECT is used because gtest's ASSERT macros can only return from void functions, so after a
// fault the calling test carries on. A file that cannot be opened gives empty text, which is
// refused for its missing header.
std::vector<PrefixRecord> ShippedList() {
  std::ifstream in(CsvPath, std::ios::binary);
  // The extra parentheses around the first iterator keep this from being parsed as a function
  // declaration.
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  QthCsv csv = ParseQthCsv(text);
  EXPECT_FALSE(csv.Error) << DescribeQthCsvError(CsvPath.string(), csv.Error.value_or(QthCsvError{}));
  return csv.Records;
}

std::map<std::string, PrefixRecord> ByPrefix(const std::vector<PrefixRecord>& records) {
  std::map<std::string, PrefixRecord> byPrefix;
  // With a repeated prefix the later row would win silently; IsOrderedByPrefixWithoutRepeats is
  // what rules that out.
  for (const PrefixRecord& record : records) byPrefix[record.Prefix] = record;
  return byPrefix;
}

// Great-circle bearing (degrees from true north) and range (statute miles) between two
// positions in decimal degrees, longitudes west positive; plain spherical formulas.
struct Path {
  // From 0 up to but not including 360.
  double bearing;
  double miles;
};

Path GreatCircle(double fromLat, double fromLonWest, double toLat, double toLonWest) {
  constexpr double toRadians = std::numbers::pi / 180;
  double phi1 = fromLat * toRadians;
  double phi2 = toLat * toRadians;
  // From minus to, because west is positive: going from 0 to -90 gives +90, a quarter turn
  // eastward.
  double eastward = (fromLonWest - toLonWest) * toRadians;
  double bearing = std::atan2(std::sin(eastward) * std::cos(phi2),
                              std::cos(phi1) * std::sin(phi2) - std::sin(phi1) * std::cos(phi2) * std::cos(eastward));
  double haversine =
      std::pow(std::sin((phi2 - phi1) / 2), 2) + std::cos(phi1) * std::cos(phi2) * std::pow(std::sin(eastward / 2), 2);
  // Rounding can lift the root slightly above 1 for opposite points, where asin would return NaN;
  // hence the min. The division turns the angle into degrees.
  double angle = 2 * std::asin(std::min(1.0, std::sqrt(haversine))) / toRadians;
  // atan2 gives -180 to 180, so 360 is added before fmod: -54.74 becomes 305.26. The distance
  // takes 60 arc minutes to the degree, so 90 degrees make 5400 of them, about 6220.8 statute
  // miles.
  return {std::fmod(bearing / toRadians + 360, 360), angle * 60 * 1.151998};
}

TEST(GreatCircle, AgreesWithKnownPaths) {
  Path east = GreatCircle(0, 0, 0, -90);  // a quarter of the equator, eastward
  EXPECT_NEAR(east.bearing, 90, 1e-9);
  EXPECT_NEAR(east.miles, 90 * 60 * 1.151998, 1e-6);
  // Equal longitudes make the eastward angle exactly 0, so the bearing is exactly 0; a hair below
  // it would wrap to almost 360 and fail.
  EXPECT_NEAR(GreatCircle(10, 20, 50, 20).bearing, 0, 1e-9);
  EXPECT_NEAR(GreatCircle(10, 20, -30, 20).bearing, 180, 1e-9);
  EXPECT_NEAR(GreatCircle(45, 10, 45, 100).bearing, 270 + 35.26, 0.01);  // westward starts north of west
}

TEST(QthDat, HoldsEveryRowOfTheListAsFixedRecords) {
  std::vector<PrefixRecord> list = ShippedList();
  std::optional<std::vector<std::uint8_t>> bytes = ReadWholeFile(TARVEK_QTH_DAT);
  ASSERT_TRUE(bytes) << TARVEK_QTH_DAT;
  // Exact equality leaves no room for a header or trailer, and it must hold before the loop
  // indexes both lists together.
  ASSERT_EQ(bytes->size(), list.size() * PrefixRecordLength);
  std::vector<PrefixRecord> packed = UnpackPrefixFile(*bytes).value();
  for (std::size_t i = 0; i < list.size(); ++i) {
    // Unpacked fields keep their padding, so the CSV's text is padded to the same width first.
    EXPECT_EQ(packed[i].Prefix, FitField(list[i].Prefix, PrefixWidth)) << i;
    EXPECT_EQ(packed[i].Place, FitField(list[i].Place, PlaceWidth)) << i;
    // Comparing bits also catches a lost sign of zero, which == would miss.
    EXPECT_EQ(std::bit_cast<std::uint64_t>(packed[i].Latitude), std::bit_cast<std::uint64_t>(list[i].Latitude)) << i;
    EXPECT_EQ(std::bit_cast<std::uint64_t>(packed[i].Longitude), std::bit_cast<std::uint64_t>(list[i].Longitude)) << i;
  }
}

// Reads a double stored least significant byte first, independently of the record code.
double LittleEndianDouble(const std::uint8_t* at) {
  std::uint64_t bits = 0;
  // Starts at the highest byte, so at[7] ends up on top and at[0] lowest, whatever the byte order
  // of the machine.
  for (int i = 7; i >= 0; --i) bits = bits << 8 | at[i];
  return std::bit_cast<double>(bits);
}

TEST(QthDat, LaysOutEachRecordAsPrefixPlaceLatitudeLongitude) {
  std::vector<PrefixRecord> list = ShippedList();
  std::vector<std::uint8_t> bytes = ReadWholeFile(TARVEK_QTH_DAT).value();
  const std::vector<std::tuple<std::string, std::string, double, double>> rows = {
      {"1A", "Sov Mil Order of Malta", 41.9, -12.43},
      {"W1", "United States: Boston, MA", 42.36, 71.06},
      {"VK2", "Australia: Sydney, New South Wales", -33.87, -151.21},
      {"ZL", "New Zealand", -39.03, -174.47},
  };
  for (const auto& [prefix, place, latitude, longitude] : rows) {
    auto row = std::find_if(list.begin(), list.end(), [&](const PrefixRecord& r) { return r.Prefix == prefix; });
    ASSERT_NE(row, list.end()) << prefix;
    // The row's index in the CSV locates its record, as the file keeps the order of the list.
    const std::uint8_t* record = bytes.data() + (row - list.begin()) * PrefixRecordLength;
    // The offsets are written as numbers, apart from the width constants: 5 + 45 bytes of text,
    // then doubles at 50 and 58.
    std::string text(reinterpret_cast<const char*>(record), 50);
    EXPECT_EQ(text, FitField(prefix, 5) + FitField(place, 45));
    EXPECT_EQ(LittleEndianDouble(record + 50), latitude) << prefix;
    EXPECT_EQ(LittleEndianDouble(record + 58), longitude) << prefix;
  }
}

TEST(QthCsvList, IsOrderedByPrefixWithoutRepeats) {
  std::vector<PrefixRecord> list = ShippedList();
  // An empty list would pass the loop below without a single comparison.
  ASSERT_FALSE(list.empty());
  for (std::size_t i = 1; i < list.size(); ++i) {
    EXPECT_LT(list[i - 1].Prefix, list[i].Prefix) << "line " << i + 2;
  }
}

TEST(QthCsvList, HoldsTheCallAreasOfTheLargeCountries) {
  std::map<std::string, PrefixRecord> byPrefix = ByPrefix(ShippedList());
  // Each call area with the country row it belongs to.
  std::vector<std::pair<std::string, std::string>> areas;
  for (char digit = '0'; digit <= '9'; ++digit) {
    areas.push_back({std::string("W") + digit, "K"});
    areas.push_back({std::string("JA") + digit, "JA"});
    areas.push_back({std::string("BY") + digit, "BY"});
    if (digit >= '1') areas.push_back({std::string("VE") + digit, "VE"});
    if (digit >= '1' && digit <= '8') areas.push_back({std::string("VK") + digit, "VK"});
    if (digit >= '1' && digit <= '8') areas.push_back({std::string("PY") + digit, "PY"});
  }
  for (std::string area : {"VO1", "VO2", "VY0", "VY1", "VY2"}) areas.push_back({area, "VE"});
  for (std::string area : {"UA1", "UA3", "UA4", "UA6"}) areas.push_back({area, "UA"});
  // These belong to the row UA9 and not to UA, so their places must begin with that row's name.
  for (std::string area : {"UA9C", "UA9O", "UA0", "UA0C", "UA0F", "UA0L", "UA0Q", "UA0S", "UA0Z"})
    areas.push_back({area, "UA9"});
  for (const auto& [area, country] : areas) {
    // Checked first because operator[] would otherwise insert an empty record for a missing
    // prefix.
    ASSERT_TRUE(byPrefix.contains(area)) << area;
    ASSERT_TRUE(byPrefix.contains(country)) << country;
    const PrefixRecord& a = byPrefix[area];
    const PrefixRecord& c = byPrefix[country];
    // A call area's city lies in its own country, in the same quarter of the globe as its centre:
    // this catches a longitude written east positive or a latitude sign dropped.
    EXPECT_EQ(std::signbit(a.Latitude), std::signbit(c.Latitude)) << area << " " << a.Place;
    EXPECT_EQ(std::signbit(a.Longitude), std::signbit(c.Longitude)) << area << " " << a.Place;
    EXPECT_LT(GreatCircle(c.Latitude, c.Longitude, a.Latitude, a.Longitude).miles, 3000) << area << " " << a.Place;
    // The country's place must be the exact start: "United States: Boston, MA" requires the row K
    // to read "United States".
    EXPECT_TRUE(a.Place.starts_with(c.Place + ": ")) << area << " " << a.Place;
  }
}

TEST(QthCsvList, PlacesRowsWhereTheyAreSeenFromChicago) {
  std::map<std::string, PrefixRecord> byPrefix = ByPrefix(ShippedList());
  struct Expected {
    std::string prefix;
    // Both ends are included. No bearing range may span north, since 350 to 10 could not be tested
    // with a plain minimum and maximum.
    double minBearing, maxBearing, minMiles, maxMiles;
  };
  const std::vector<Expected> cases = {
      {"W1", 60, 90, 700, 1000},      // Boston, north-east
      {"VK2", 245, 275, 9000, 9400},  // Sydney, west-south-west
      {"JA1", 310, 345, 6000, 6600},  // Tokyo, across the pole's side
      {"UA3", 20, 50, 4700, 5300},    // Moscow
      {"PY2", 130, 160, 5000, 5500},  // Sao Paulo
      {"KH6", 255, 290, 4000, 4500},  // Hawaii
  };
  for (const Expected& e : cases) {
    ASSERT_TRUE(byPrefix.contains(e.prefix)) << e.prefix;
    const PrefixRecord& row = byPrefix[e.prefix];
    // The starting point is Chicago, with its longitude west positive like the rows'.
    Path path = GreatCircle(41.93, 87.82, row.Latitude, row.Longitude);
    EXPECT_GE(path.bearing, e.minBearing) << e.prefix;
    EXPECT_LE(path.bearing, e.maxBearing) << e.prefix;
    EXPECT_GE(path.miles, e.minMiles) << e.prefix;
    EXPECT_LE(path.miles, e.maxMiles) << e.prefix;
  }
}

}  // namespace

}  // namespace tarvek

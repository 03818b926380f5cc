// trvbeam's command line and its --station, as tables of what is typed.
#include "programs/trvbeam/beam_options.h"

#include <gtest/gtest.h>

#include <cmath>

#include "model/typed/station_option.h"

namespace tarvek {

// An empty answer from ParseBeamOptions means the command line was taken; otherwise it is the
// message for the user.
TEST(BeamOptions, WhatsOptionsAndTheirValues) {
  BeamOptions options;
  // Options may stand between the WHATs, and a value follows as the next argument or after "=".
  // After "--" nothing is an option, so "-x" is kept as a WHAT.
  ASSERT_EQ(
      ParseBeamOptions({"W6", "--format", "csv", "DJ1ABC", "--km", "--date=2024-06-21", "--", "-x"}, nullptr, options),
      "");
  EXPECT_EQ(options.Whats, (std::vector<std::string>{"W6", "DJ1ABC", "-x"}));
  EXPECT_EQ(options.Format, AnswerFormat::Csv);
  EXPECT_EQ(options.Unit, RangeUnit::Kilometres);
  EXPECT_TRUE(options.Sun) << "a date asks for the sun times";
  EXPECT_EQ(options.Date, std::chrono::sys_days{std::chrono::year{2024} / 6 / 21});

  // TARVEK_UNITS gives the unit, an option wins.
  options = {};
  ASSERT_EQ(ParseBeamOptions({}, "km", options), "");
  EXPECT_EQ(options.Unit, RangeUnit::Kilometres);
  // Fresh options for each parse, so that no value checked below is left over from the one before.
  options = {};
  ASSERT_EQ(ParseBeamOptions({"--miles"}, "km", options), "");
  EXPECT_EQ(options.Unit, RangeUnit::Miles);
  options = {};
  // --turn-long takes its own WHAT: it fills the same Turn as --turn would and sets TurnLong
  // besides.
  ASSERT_EQ(ParseBeamOptions({"--turn-long", "W6", "--station", "EN61"}, nullptr, options), "");
  EXPECT_EQ(options.Turn, "W6");
  EXPECT_TRUE(options.TurnLong);
  EXPECT_EQ(options.Station, "EN61");
  EXPECT_FALSE(options.Local);
  options = {};
  // Neither option takes a value, so JA1 after --sun is not swallowed by it.
  ASSERT_EQ(ParseBeamOptions({"--local", "--sun", "JA1"}, nullptr, options), "");
  EXPECT_TRUE(options.Local);
  EXPECT_TRUE(options.Sun);
}

// A missing value and an empty one get different messages, and a WHAT of blanks counts as empty.
// 2024-02-30 has the right form but is no day of the calendar. "-20" is read as an option, and a
// wrong TARVEK_UNITS is refused even with no arguments.
TEST(BeamOptions, WhatIsWrongIsSaid) {
  struct Case {
    std::vector<std::string> arguments;
    const char* units;
    std::string problem;
  };
  const Case cases[] = {
      {{"--format", "xml"}, nullptr, "--format takes text, csv or json, not \"xml\""},
      {{"--format"}, nullptr, "--format takes text, csv or json"},
      {{"--date", "2024-02-30"}, nullptr, "--date takes a day as YYYY-MM-DD, not \"2024-02-30\""},
      {{"--date", "21.6.2024"}, nullptr, "--date takes a day as YYYY-MM-DD, not \"21.6.2024\""},
      {{"--station"}, nullptr, "--station needs a position (LAT,LON as trvsetup takes them) or a grid locator"},
      {{"--sun=yes"}, nullptr, "--sun takes no value"},
      {{"--local=Asia/Tokyo"}, nullptr, "--local takes no value"},
      {{"--bogus"}, nullptr, "unknown option --bogus"},
      {{"-20"}, nullptr, "unknown option -20"},
      {{"--turn", "W6", "K1"}, nullptr, "--turn takes the one place it names, and no other WHAT"},
      {{"--turn", "W6", "--turn-long", "K1"}, nullptr, "only one --turn or --turn-long at a time"},
      {{"--turn"}, nullptr, "--turn needs what to turn to (a prefix, a callsign or a bearing)"},
      {{"--turn", ""}, nullptr, "--turn's WHAT is empty: name what to turn to (a prefix, a callsign or a bearing)"},
      {{"--turn-long=  "},
       nullptr,
       "--turn-long's WHAT is empty: name what to turn to (a prefix, a callsign or a bearing)"},
      {{}, "furlongs", "TARVEK_UNITS takes km or miles, not \"furlongs\""},
  };
  for (const Case& c : cases) {
    BeamOptions options;
    // Only the message is compared; what a refused command line leaves in options is not checked.
    EXPECT_EQ(ParseBeamOptions(c.arguments, c.units, options), c.problem) << c.problem;
  }
}

TEST(StationOption, PositionsAsTrvsetupTakesThemAndLocators) {
  struct Case {
    const char* text;
    // The longitude expected is east positive, the opposite of what is typed: "-33.87,-151.21" is
    // 151.21 east. A locator stands for the middle of its square: EN61 begins at 41 north and 88
    // west and is 1 degree high and 2 wide, which gives 41.5 and -87.
    double latitude, eastLongitude;
  };
  // Longitudes west positive, as trvsetup and the station file take them.
  const Case cases[] = {
      {"41.93,87.82", 41.93f, -87.82f},
      {"41.93N,87.82W", 41.93f, -87.82f},
      {" 33.87S , 151.21E ", -33.87f, 151.21f},
      {"-33.87,-151.21", -33.87f, 151.21f},
      {"90,0", 90, 0},
      {"EN61", 41.5, -87},
      {"jo62qm", 52.52083333333333, 13.375},
  };
  for (const Case& c : cases) {
    StationOption station = ReadStationOption(c.text);
    ASSERT_TRUE(station.Position) << c.text << ": " << station.Error;
    // The tolerance leaves room for rounding to single precision, whose steps near 151 are about
    // 0.000015, so a value is off by at most half of that.
    EXPECT_NEAR(station.Position->Latitude, c.latitude, 1e-5) << c.text;
    EXPECT_NEAR(station.Position->Longitude, c.eastLongitude, 1e-5) << c.text;
    // In the station file's single precision.
    EXPECT_EQ(station.Position->Latitude, static_cast<float>(station.Position->Latitude)) << c.text;
  }
  // Among these are a half left out, a latitude past 90, a longitude past 180, two latitudes, a
  // third number, a locator cut short and a wrong separator.
  for (const char* wrong :
       {"", "41.93", "41.93,", ",87.82", "91,0", "0,181", "41.93N,87.82N", "1,2,3", "EN6", "Chicago", "41.93;87.82"}) {
    StationOption station = ReadStationOption(wrong);
    EXPECT_FALSE(station.Position) << wrong;
    // A refusal must also carry its reason, as the caller has nothing else to show.
    EXPECT_FALSE(station.Error.empty()) << wrong;
  }
}

}  // namespace tarvek

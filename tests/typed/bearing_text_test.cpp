// What the lookup's prompt takes as a bearing or a sector, what it refuses,
// and what stays the beginning of a prefix.
#include "model/typed/bearing_text.h"

#include <gtest/gtest.h>

namespace tarvek {

TEST(BearingText, BearingsSectorsAndTheLongPath) {
  struct Case {
    const char* typed;
    BearingSector sector;
  };
  const Case cases[] = {
      {"270", {240, 300, false}},     {"05", {335, 35, false}},       {"00", {330, 30, false}},
      {"000", {330, 30, false}},      {"90", {60, 120, false}},       {"359", {329, 29, false}},
      {"250-290", {250, 290, false}}, {"340-20", {340, 20, false}},   {"10-350", {10, 350, false}},
      {"90-90", {90, 90, false}},     {"0-5", {0, 5, false}},         {"L90", {60, 120, true}},
      {"l270", {240, 300, true}},     {"L250-290", {250, 290, true}}, {"L2-5", {2, 5, true}},
      {"0090", {60, 120, false}},     {"0270", {240, 300, false}},    {"00250-0290", {250, 290, false}},
  };
  for (const Case& c : cases) {
    BearingText text = ReadBearingText(c.typed);
    EXPECT_EQ(text.Kind, BearingTextKind::Sector) << c.typed;
    EXPECT_EQ(text.Sector, c.sector) << c.typed;
  }
}

TEST(BearingText, WhatCannotBeABearingIsRefusedAndPrefixesStayPrefixes) {
  for (const char* typed : {"360", "400", "999", "0360", "250-", "-20", "-", "250-290-300", "250--290", "360-10",
                            "10-360", "L-20", "L250-", "L360", "L-",
                            // digits with what no prefix or callsign holds
                            "250 - 290", "+90", "270.", "90/120", "90 120", "L 90", "250-L290", "L250-L290"}) {
    EXPECT_EQ(ReadBearingText(typed).Kind, BearingTextKind::Refused) << typed;
  }
  // One digit begins a prefix (4X, 3DA), as L alone and L before one digit
  // do (LA, LU, L2 of Argentina); letters with the digits make a prefix or
  // a callsign.
  for (const char* typed : {"", "4", "0", "L", "L4", "4X", "4L", "4L/", "3DA", "W6", "27O", "270A", "W-1", "DJ1ABC",
                            "L20A", "4X/DJ1ABC", "/"}) {
    EXPECT_EQ(ReadBearingText(typed).Kind, BearingTextKind::NoBearing) << typed;
  }
}

TEST(BearingText, TheHeadingNamesWhatWasAsked) {
  EXPECT_EQ(SectorHeading({240, 300, false}), "Bearings 240 to 300 degrees");
  EXPECT_EQ(SectorHeading({60, 120, true}), "Long path bearings 60 to 120 degrees");
  EXPECT_LE(std::string(BearingTextHelp).size(), 78u);
}

}  // namespace tarvek

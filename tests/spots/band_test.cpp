/*
 * Holds the band and mode lookups to known frequencies, names and comment words. Frequencies are
 * whole tenths of a kHz, so 14025.0 kHz is 140250 and a band's edges compare exactly. Names go
 * through BandName and ReadBand in both directions, and the mode is tried from a comment's words
 * and, separately, from the frequency's segment.
 */
#include "model/spots/band.h"

#include <gtest/gtest.h>

namespace tarvek {

TEST(Band, EdgesIncludedAndOutOfBand) {
  struct Case {
    std::int64_t Tenths;
    Band Expected;
  };
  // Both 160m edges, 18000 and 20000, are in the band; one tenth outside, at 17999 or 20001, is
  // Band::Other, and so is 0.
  const Case cases[] = {
      {18000, Band::B160m}, {20000, Band::B160m}, {17999, Band::Other},   {20001, Band::Other},   {35000, Band::B80m},
      {52500, Band::B60m},  {73000, Band::B40m},  {73001, Band::Other},   {101000, Band::B30m},   {143500, Band::B20m},
      {180680, Band::B17m}, {214500, Band::B15m}, {248900, Band::B12m},   {297000, Band::B10m},   {500000, Band::B6m},
      {700000, Band::B4m},  {1440000, Band::B2m}, {4320000, Band::B70cm}, {4400001, Band::Other}, {0, Band::Other},
  };
  for (const Case& c : cases) EXPECT_EQ(BandOfFrequency(c.Tenths), c.Expected) << c.Tenths;
}

TEST(Band, NamesReadBack) {
  for (int i = 0; i < BandCount; ++i) {
    Band band = static_cast<Band>(i);
    EXPECT_EQ(ReadBand(BandName(band)), band) << BandName(band);
  }
  EXPECT_EQ(BandName(Band::B20m), "20m");
  EXPECT_EQ(BandName(Band::B70cm), "70cm");
  // A bare number is read as metres: 70 is refused although 70cm is a band, and 21 is not taken as
  // MHz.
  EXPECT_EQ(ReadBand("40"), Band::B40m);
  EXPECT_EQ(ReadBand("20M"), Band::B20m);
  EXPECT_EQ(ReadBand("70"), std::nullopt);
  EXPECT_EQ(ReadBand("21"), std::nullopt);
  EXPECT_EQ(NextBand(Band::B160m), Band::B80m);
  EXPECT_EQ(NextBand(Band::Other), Band::B160m);
}

TEST(Band, ModeFromTheCommentElseTheSegment) {
  EXPECT_EQ(ModeOfComment("CW 599 up 2"), SpotMode::CW);
  EXPECT_EQ(ModeOfComment("tnx ft8 73"), SpotMode::FT8);
  EXPECT_EQ(ModeOfComment("usb 59"), SpotMode::SSB);
  EXPECT_EQ(ModeOfComment("PSK31 cq"), SpotMode::PSK);
  EXPECT_EQ(ModeOfComment("FM18 tropo"), SpotMode::Unknown);  // a locator, not FM
  EXPECT_EQ(ModeOfComment("CWA up"), SpotMode::Unknown);
  EXPECT_EQ(ModeOfFrequency(140250), SpotMode::CW);
  EXPECT_EQ(ModeOfFrequency(140740), SpotMode::FT8);
  // Still FT8 at 3 kHz above 140740, while 140800 is FT4: a segment is a stretch, not one
  // frequency.
  EXPECT_EQ(ModeOfFrequency(140770), SpotMode::FT8);
  EXPECT_EQ(ModeOfFrequency(140800), SpotMode::FT4);
  EXPECT_EQ(ModeOfFrequency(140900), SpotMode::Digital);
  EXPECT_EQ(ModeOfFrequency(142000), SpotMode::SSB);
  EXPECT_EQ(ModeOfFrequency(101360), SpotMode::FT8);
  EXPECT_EQ(ModeOfFrequency(101450), SpotMode::Digital);
  EXPECT_EQ(ModeOfFrequency(291000), SpotMode::FM);
  EXPECT_EQ(ModeOfFrequency(50000), SpotMode::Unknown);
  EXPECT_EQ(ReadMode("ssb"), SpotMode::SSB);
  EXPECT_EQ(ReadMode("FT8"), SpotMode::FT8);
  EXPECT_EQ(ReadMode("JA"), std::nullopt);
}

}  // namespace tarvek

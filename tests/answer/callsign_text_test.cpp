/*
 * Checks the one-line texts that say how a callsign got its country, both when the country file
 * alone decides and when a stored row answers. Most results are built by hand, so the wording is
 * tested without resolving a call, and each line is compared whole and held to
 * ResolutionLineWidth. The last test instead takes its entity names from the packaged country
 * file, to show that real names fit too. It needs that file installed and fails without it.
 */
#include "model/answer/callsign_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "model/country/country_file.h"
#include "model/country/country_file_path.h"

namespace tarvek {

namespace {

CallsignResult Result(const char* call, CallResolution how, const char* matched, const char* entity,
                      const char* searched = "", bool dxcc = true) {
  CallsignResult result;
  // Found follows from the entity name, so a case with an empty name, such as maritime mobile or
  // no match, is a result without a country.
  result.Found = *entity != '\0';
  result.How = how;
  result.Call = call;
  result.Matched = matched;
  result.EntityName = entity;
  result.Searched = searched;
  result.Dxcc = dxcc;
  return result;
}

// Control characters and bytes above the tilde both fail. A byte such as 0xC3 fails whether char
// is signed (negative, below the blank) or unsigned (above the tilde). An empty text passes.
bool IsPlainAscii(const std::string& text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return c >= ' ' && c <= '~'; });
}

}  // namespace

TEST(CallsignText, NamesHowTheCallWasResolvedAndTheFileDate) {
  using enum CallResolution;
  struct TextCase {
    CallsignResult Result;
    const char* Line;
  };
  // The date part with its leading blank takes 21 characters. In the cut lines the rest is held to
  // 57, making 78: the DL1 call keeps 18 characters and "..." because ": Fed. Rep. of Germany, by
  // prefix DL" needs the other 36.
  const std::vector<TextCase> cases = {
      {Result("DJ1ABC", LongestPrefix, "DJ", "Fed. Rep. of Germany"),
       "DJ1ABC: Fed. Rep. of Germany, by prefix DJ (CTY.DAT 2023-05-02)"},
      {Result("3Y0X", ExactCall, "=3Y0X", "Peter 1 Island"),
       "3Y0X: Peter 1 Island, exact call =3Y0X (CTY.DAT 2023-05-02)"},
      {Result("KH6XX/W0", LocationPrefix, "W0", "United States of America"),
       "KH6XX/W0: United States of America, by location prefix W0 (CTY.DAT 2023-05-02)"},
      {Result("W1AW/6", CallAreaDigit, "W6", "United States of America", "W6AW"),
       "W1AW/6: United States of America, as W6AW by prefix W6 (CTY.DAT 2023-05-02)"},
      {Result("4U1A", ExactCall, "=4U1A", "Vienna Intl Ctr", "", false),
       "4U1A: Vienna Intl Ctr (non-DXCC), exact call =4U1A (CTY.DAT 2023-05-02)"},
      {Result("DL1ABC/MM", MaritimeMobile, "", ""), "DL1ABC/MM: maritime mobile, no country (CTY.DAT 2023-05-02)"},
      {Result("DL1ABC/AM", AeronauticalMobile, "", ""),
       "DL1ABC/AM: aeronautical mobile, no country (CTY.DAT 2023-05-02)"},
      {Result("QQ1ABC", NoMatch, "", ""), "QQ1ABC: no country found (CTY.DAT 2023-05-02)"},
      {Result("", NoMatch, "", ""), "No callsign: no country found (CTY.DAT 2023-05-02)"},
      // Typed bytes that are not plain ASCII are not echoed as they are.
      {Result("D\xC3\x9C\x01", NoMatch, "", ""), "D???: no country found (CTY.DAT 2023-05-02)"},
      // Too long: the end of the text gives way, the date stays.
      {Result("AB1CDEFGHIJKLMNOPQRSTUVWXYZ", LongestPrefix, "AB", "United States of America"),
       "AB1CDEFGHIJKLMNOPQRSTUVWXYZ: United States of America,... (CTY.DAT 2023-05-02)"},
      // A call of thousands of letters is cut itself: the reason stays whole.
      {Result(std::string(5000, 'Q').c_str(), NoMatch, "", ""),
       "QQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQ...: no country found (CTY.DAT 2023-05-02)"},
      {Result(("DL1" + std::string(5000, 'X')).c_str(), LongestPrefix, "DL", "Fed. Rep. of Germany"),
       "DL1XXXXXXXXXXXXXXX...: Fed. Rep. of Germany, by prefix DL (CTY.DAT 2023-05-02)"},
  };
  for (const TextCase& c : cases) {
    std::string line = DescribeResolution(c.Result, "20230502");
    EXPECT_EQ(line, c.Line);
    // The exact match alone would accept an expected text that is itself too long; this ties the
    // literals to the width constant.
    EXPECT_LE(line.size(), ResolutionLineWidth) << line;
  }
  // An empty version gives "undated" in place of a date.
  EXPECT_EQ(DescribeResolution(Result("QQ1ABC", CallResolution::NoMatch, "", ""), ""),
            "QQ1ABC: no country found (CTY.DAT, undated)");
}

// A stored row answered: the line names it and how it fits the call; a long
// call or name gives way, the stored prefix and the date stay.
TEST(CallsignText, NamesTheStoredRowThatAnswered) {
  using enum CallResolution;
  const std::string usa = "United States of America";
  struct StoredCase {
    CallsignResult Result;
    StoredRowWay Way;
    const char* Stored;
    // A std::string, not a pointer, because the expected lines are joined from usa at run time and
    // must outlive the joining.
    std::string Line;
  };
  // The row's own wording replaces the country file's reason: KG4DFX is an exact call, yet its
  // line names only call area W4. In the last case the call stays whole and the country shrinks to
  // "United ...", which brings the line to 78 characters.
  const std::vector<StoredCase> cases = {
      {Result("W6ABC", LongestPrefix, "W6", usa.c_str()), StoredRowWay::Prefix, "W6",
       "W6ABC: " + usa + ", QTH.DAT prefix W6 (CTY.DAT 2023-05-02)"},
      {Result("KG4DFX", ExactCall, "=KG4DFX", usa.c_str()), StoredRowWay::CallArea, "W4",
       "KG4DFX: " + usa + ", QTH.DAT call area W4 (CTY.DAT 2023-05-02)"},
      {Result("RA9OAA", LongestPrefix, "RA9", "Asiatic Russia"), StoredRowWay::CallArea, "UA9O",
       "RA9OAA: Asiatic Russia, QTH.DAT call area UA9O (CTY.DAT 2023-05-02)"},
      {Result("KH6ABCDEFGHIJKLMNOPQ", LongestPrefix, "KH6", usa.c_str()), StoredRowWay::CallArea, "UA9O/",
       "KH6ABCDEFGHIJKLMNOPQ: United ..., QTH.DAT call area UA9O/ (CTY.DAT 2023-05-02)"},
  };
  for (const StoredCase& c : cases) {
    std::string line = DescribeStoredAnswer(c.Result, c.Way, c.Stored, "20230502");
    EXPECT_EQ(line, c.Line);
    EXPECT_LE(line.size(), ResolutionLineWidth) << line;
  }
}

TEST(CallsignText, LinesForAMissingOrUnusableFile) {
  EXPECT_EQ(DescribeMissingCountryFile(), "No country file (CTY.DAT) was found.");
  EXPECT_EQ(DescribeUnusableCountryFile("it holds no country entries"),
            "The country file was found but not used: it holds no country entries.");
  // Only the length is checked here, so where an overlong reason is cut is left open.
  EXPECT_LE(DescribeUnusableCountryFile(std::string(200, 'x')).size(), ResolutionLineWidth);
}

// Every entity of the Debian file, with its longest entry and a call of
// usual length, makes a line that fits and is plain ASCII.
TEST(CallsignText, EveryDebianEntityFitsTheLine) {
  CountryFileLoad load = LoadCountryFile(PackagedCountryFile);
  // Stops here on a failed load, since a loop over an empty table would pass without checking
  // anything.
  ASSERT_TRUE(load.Ok) << PackagedCountryFile << " is needed (package hamradio-files)";
  for (const CountryEntity& entity : load.Table.Entities) {
    // These are the ways whose lines name an entity; the mobile and no-match lines carry no name
    // to overflow.
    for (CallResolution how : {CallResolution::ExactCall, CallResolution::LongestPrefix, CallResolution::LocationPrefix,
                               CallResolution::CallAreaDigit}) {
      // The matched entry is the same nine characters for every entity; only the name and the DXCC
      // flag come from the file.
      CallsignResult result = Result("KH6ABC/VP2E", how, "=W1AW/KG4", entity.Name.c_str(), "KH6ABC", entity.Dxcc);
      std::string line = DescribeResolution(result, load.Table.Version);
      EXPECT_LE(line.size(), ResolutionLineWidth) << line;
      EXPECT_TRUE(IsPlainAscii(line)) << line;
      // The longer case for a stored row: "call area" takes more room than "prefix", and UA0CZ
      // fills all five characters of a stored prefix.
      line = DescribeStoredAnswer(result, StoredRowWay::CallArea, "UA0CZ", load.Table.Version);
      EXPECT_LE(line.size(), ResolutionLineWidth) << line;
      EXPECT_TRUE(IsPlainAscii(line)) << line;
    }
  }
}

}  // namespace tarvek

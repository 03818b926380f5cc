#include "model/answer/callsign_row.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "model/country/country_file.h"
#include "model/country/country_file_path.h"
#include "model/records/prefix_file.h"
#include "model/records/record_fields.h"

namespace tarvek {

namespace {

// Rows as the lookup receives them: the prefix blank-padded to 5 characters.
std::vector<BeamEntry> Rows(const std::vector<std::string>& prefixes) {
  std::vector<BeamEntry> rows;
  for (const std::string& prefix : prefixes) {
    BeamEntry entry;
    entry.Prefix = FitField(prefix, PrefixWidth);
    entry.Place = FitField(prefix + " place", PlaceWidth);
    rows.push_back(entry);
  }
  return rows;
}

std::string ReadAll(const char* path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// The stored prefix that answers, or "" for none; "area " in front when it
// answers as a call area.
std::string Answer(const CountryTable& table, const std::string& call, const std::vector<BeamEntry>& rows) {
  StoredRowChoice choice = ChooseStoredRow(table, ResolveCallsign(table, call), rows);
  if (choice.Way == StoredRowWay::None) return "";
  std::string prefix = TrimTrailingBlanks(rows[choice.Row].Prefix);
  return choice.Way == StoredRowWay::CallArea ? "area " + prefix : prefix;
}

}  // namespace

// Each rule on a small country file where every answer is clear.
TEST(CallsignRow, StoredPrefixThenCallAreaOfTheSameCountry) {
  CountryFileLoad load = ParseCountryFile(
      "Canada: 05: 09: NA: 44.35: 78.75: 5.0: VE:\n    VA,VE,VO,VY,=DL1XX/VE3;\n"
      "European Russia: 16: 29: EU: 53.65: -41.37: -3.0: UA:\n    R,RA,UA;\n"
      "Asiatic Russia: 17: 30: AS: 55.88: -84.08: -7.0: UA9:\n    R9,RA9,UA9,R0,RA0,UA0,=RA1AB/9;\n"
      "Fed. Rep. of Germany: 14: 28: EU: 51.00: -10.00: -1.0: DL:\n"
      "    DL,=DL0XYZ<54.18/-7.89>,=DL0ABC,=DL0ABC/VE3;\n");
  ASSERT_TRUE(load.Ok);
  const std::vector<BeamEntry> rows =
      Rows({"DL", "UA", "UA1", "UA9", "UA9C", "UA9O", "UA0", "UA0C", "VE", "VE1", "VE3", "VO1", "VY1"});
  struct Case {
    const char* Call;
    const char* Answer;
  };
  const std::vector<Case> cases = {
      // The longest stored prefix that reaches the area digit.
      {"VE3ABC", "VE3"},
      {"VO1ABC", "VO1"},
      {"UA9ABC", "UA9"},  // UA is European Russia's, UA9 Asiatic
      {"UA9OAB", "UA9O"},
      {"UA1ABC", "UA1"},
      // The call area: the letters before the digit do not count.
      {"VA3ABC", "area VE3"},
      {"RA1ABC", "area UA1"},
      {"RA9OAA", "area UA9O"},  // the letters after the digit, longest
      {"RA9CAA", "area UA9C"},
      {"RA9AA", "area UA9"},
      {"R9ABC", "area UA9"},
      {"RA0CA", "area UA0C"},
      {"VA1ABC", "area VE1"},  // VE1, VO1 and VY1 alike: the first
      // A stored prefix short of the digit, with no call area for it.
      {"VE2ABC", "VE"},
      {"DL1ABC", "DL"},
      {"DL0ABC", "DL"},  // an exact call without a position of its own
      // Exact calls with a slash: where the call says it is, in the country
      // the file lists it in.
      {"DL1XX/VE3", "VE3"},  // its location part
      {"DL1XX/VE3/P", "VE3"},
      {"RA1AB/9", "area UA9"},  // its moved call area
      {"DL0ABC/VE3", "DL"},     // listed in Germany: VE3 is Canada's
      // Nothing fits: the country file's position.
      {"VA2ABC", ""},
      {"RA3ABC", ""},
      {"DL0XYZ", ""},  // an exact call with its own position keeps it
      {"XX1ABC", ""},  // no country
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Call);
    EXPECT_EQ(Answer(load.Table, c.Call, rows), c.Answer);
  }
}

// A stored prefix that is an entity's own primary prefix is that entity's
// row, even where the file's prefixes would put the text elsewhere: the file
// lists the United Nations HQ by exact calls only, and 4U as Italy's.
TEST(CallsignRow, AStoredPrimaryPrefixIsThatEntitysRow) {
  CountryFileLoad load = ParseCountryFile(
      "United Nations HQ: 05: 08: NA: 40.75: 73.97: 5.0: 4U1U:\n    =4U1UN;\n"
      "Italy: 15: 28: EU: 42.82: -12.58: -1.0: I:\n    4U,I;\n");
  ASSERT_TRUE(load.Ok);
  const std::vector<BeamEntry> rows = Rows({"4U1U", "I"});
  EXPECT_EQ(Answer(load.Table, "I1UAB", rows), "I");
  EXPECT_EQ(Answer(load.Table, "IK1UAB", rows), "I");
  EXPECT_EQ(Answer(load.Table, "4U1UN", rows), "4U1U");
}

TEST(CallsignRow, CallAreaIsTheLastDigitThatOnlyLettersFollow) {
  struct Case {
    const char* Call;
    bool Has;
    char Digit;
    const char* Before;
    const char* After;
  };
  const std::vector<Case> cases = {
      {"W6ABC", true, '6', "W", "ABC"},
      {"UA9O", true, '9', "UA", "O"},
      {"3DA0XX", true, '0', "3DA", "XX"},
      {"7K1ABC", true, '1', "7K", "ABC"},
      {"W6", true, '6', "W", ""},
      {"W1AW/KG4", true, '4', "W1AW/KG", ""},
      {"F", false, 0, "", ""},
      {"6ABC", false, 0, "", ""},
      {"W6AB/P", false, 0, "", ""},
      {"", false, 0, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Call);
    CallArea area = CallAreaOf(c.Call);
    EXPECT_EQ(area.Has, c.Has);
    if (!c.Has) continue;
    EXPECT_EQ(area.Digit, c.Digit);
    EXPECT_EQ(area.Before, c.Before);
    EXPECT_EQ(area.After, c.After);
  }
}

// The rows the lookup keeps while it runs: every row that could answer,
// whatever the country file decides, and few others.
TEST(CallsignRow, RowsKeptForTheTypedText) {
  struct Case {
    const char* Stored;
    const char* Typed;
    bool Kept;
  };
  const std::vector<Case> cases = {
      {"W6   ", "K6ABC", true},     {"K    ", "K6ABC", true},  {"VE3  ", "VA3ABC", true}, {"F    ", "F/DJ1ABC", true},
      {"DL   ", "F/DJ1ABC", false}, {"W6   ", "W1AW/6", true}, {"W1   ", "W1AW/6", true}, {"VE7  ", "VA3ABC", false},
      {"DL   ", "DJ1ABC", false},   {"w6   ", "W6ABC", false}, {"W6 x ", "W6ABC", false}, {"     ", "W6ABC", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.Stored) + " for " + c.Typed);
    EXPECT_EQ(MayAnswerCallsign(c.Stored, c.Typed), c.Kept);
  }
}

// With the supplied QTH.DAT and the Debian file, the rows kept during the run
// give the same answer as all rows would, for calls of every form.
TEST(CallsignRow, KeptRowsAnswerAsAllRowsWould) {
  CountryFileLoad load = LoadCountryFile(PackagedCountryFile);
  ASSERT_TRUE(load.Ok) << PackagedCountryFile << " is needed (package hamradio-files)";
  std::string bytes = ReadAll(TARVEK_QTH_DAT);
  std::vector<BeamEntry> all;
  for (std::size_t at = 0; at + PrefixRecordLength <= bytes.size(); at += PrefixRecordLength) {
    BeamEntry entry;
    entry.Prefix = bytes.substr(at, PrefixWidth);
    entry.Place = bytes.substr(at + PrefixWidth, PlaceWidth);
    all.push_back(entry);
  }
  ASSERT_GT(all.size(), 400u);

  std::vector<std::string> calls = {"W1AW/6",    "K1ABC/6",    "F/DJ1ABC",   "KH6XX/W0",     "VE1ABC/VP9",
                                    "OE/OK1ABC", "DL1ABC/OE2", "9M2AB/6",    "W1AW/KG4",     "KG4DFX",
                                    "3Y0X",      "DL1ABC/P",   "W1AW/KG4/P", "KG4IJS/0",     "KH2AR/4",
                                    "KG4DFX/6",  "4X6TT/JY1",  "KH6XX/K6",   "JA1UQA/BY4AOH"};
  // Every stored prefix with a call behind it, and with a call of another
  // prefix before its area digit.
  for (const BeamEntry& entry : all) {
    std::string prefix = TrimTrailingBlanks(entry.Prefix);
    calls.push_back(prefix + "1ABC");
    calls.push_back(prefix + "ABC");
    CallArea area = CallAreaOf(prefix);
    if (area.Has) {
      std::string call = "R";
      call += area.Digit;
      call += area.After;
      calls.push_back(call + "XY");
    }
  }
  for (const std::string& call : calls) {
    SCOPED_TRACE(call);
    std::vector<BeamEntry> kept;
    for (const BeamEntry& entry : all)
      if (MayAnswerCallsign(entry.Prefix, call)) kept.push_back(entry);
    EXPECT_EQ(Answer(load.Table, call, kept), Answer(load.Table, call, all));
  }
}

}  // namespace tarvek

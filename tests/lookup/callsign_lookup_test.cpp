// The prefix lookup when no stored prefix begins with the typed text: the
// text resolved as a callsign by the country file, its row and the line under
// it, through the engine as the main menu runs it.
#include "screens/lookup/prefix_lookup.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <future>

#include "model/country/country_file.h"
#include "model/country/country_file_path.h"
#include "tests/support/beam_output_test.h"
#include "tests/support/file_positions.h"
#include "tests/support/temp_directory.h"

namespace tarvek {

namespace {

// A small country file with what the page tests need: a plain prefix, an
// exact call with its own position, a long exact call and a long name.
constexpr const char* SmallCountryFile =
    "Fed. Rep. of Germany:     14:  28:  EU:   51.00:   -10.00:    -1.0:  DL:\n"
    "    DA,DJ,DL,=DL0XYZ<54.18/-7.89>;\n"
    "Canada:                   05:  09:  NA:   44.35:    78.75:     5.0:  VE:\n"
    "    VE,=VER20240131;\n"
    "Sovereign Military Order of Malta and its Embassies: 15: 28: EU: 41.90: -12.43: -1.0: 1A:\n"
    "    1A,=OK1ABCDEF/VE2;\n";

// What the Debian file (hamradio-files 20230502) answers.
constexpr const char* DebianDate = " (CTY.DAT 2023-05-02)";

class CallsignLookupRun : public BeamOutputTest {
 protected:
  // Runs the lookup through the engine with the text typed at the prompt and
  // one key for the end prompt; returns the page as it stood at that prompt.
  ScreenGrid Run(const std::string& typed, std::vector<std::filesystem::path> countryFilePlaces = {}) {
    Type(typed + "\r");
    Press({"x"});
    backend->Frames.clear();
    PrefixLookupState state;
    state.CountryFilePlaces = std::move(countryFilePlaces);
    RunPrefixLookup(state);
    EXPECT_TRUE(backend->Script.empty()) << "the run waited for fewer keys";
    std::vector<ScreenGrid> pages = PromptFrames(25);
    EXPECT_EQ(pages.size(), 1u);
    return pages.empty() ? ConsoleScreen() : pages.back();
  }

  // The row of a country file answer: the matched text from column 4, the
  // entity from 15, bearing and range from the station to the position.
  std::string AnswerRow(const std::string& prefix, const std::string& place, double latitude, double longitude) const {
    BearingAndRange beam = BeamBetweenFilePositions(station_.Latitude, station_.Longitude, latitude, longitude);
    std::string row =
        AtColumns({{4, prefix}, {15, place}, {60, NumberText(beam.Bearing) + " "}, {72, NumberText(beam.Range) + " "}});
    row.resize(ScreenColumns, ' ');
    return row;
  }

  // The row of a stored record as the lookup shows it, its own bearing and range.
  std::string StoredRow(const std::string& prefix) const {
    for (const PrefixRecord& record : records_) {
      if (TrimTrailingBlanks(record.Prefix) != prefix) continue;
      BearingAndRange beam = Expected(record);
      std::string row = AtColumns({{4, FitField(record.Prefix, PrefixWidth)},
                                   {15, FitField(record.Place, PlaceWidth)},
                                   {60, NumberText(beam.Bearing) + " "},
                                   {72, NumberText(beam.Range) + " "}});
      row.resize(ScreenColumns, ' ');
      return row;
    }
    ADD_FAILURE() << prefix << " is not stored";
    return "";
  }

  // The supplied QTH.DAT, built from data/qth.csv, as this directory's.
  void UseSuppliedPrefixFile() {
    std::string bytes = ReadWholeFile(TARVEK_QTH_DAT);
    records_.clear();
    for (std::size_t at = 0; at + PrefixRecordLength <= bytes.size(); at += PrefixRecordLength) {
      PrefixRecordBytes record{};
      std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(at), PrefixRecordLength, record.begin());
      records_.push_back(DecodePrefixRecord(record));
    }
    WriteFile(PrefixFileName, bytes);
  }

  static std::string LineRow(const std::string& line) {
    std::string row = "  " + line;
    row.resize(ScreenColumns, ' ');
    return row;
  }

  // The page holds its head, these rows from row 5, blanks below, the prompt.
  void ExpectPage(const ScreenGrid& page, const std::vector<std::string>& rows) const {
    EXPECT_EQ(RowText(page, 3).substr(2, 6), "Prefix");
    EXPECT_EQ(RowText(page, 4), std::string(80, '-'));
    int row = 5;
    for (const std::string& text : rows) EXPECT_EQ(RowText(page, row++), text) << "row " << (row - 1);
    // Under a page's one place, its detail; blank rows else.
    for (; row <= 24; ++row) {
      if (IsPlaceDetailRow(RowText(page, row))) continue;
      EXPECT_EQ(RowText(page, row), std::string(80, ' ')) << "row " << row;
    }
    EXPECT_EQ(RowText(page, 25).substr(21, ContinueText.size()), ContinueText);
  }
};

}  // namespace

// The current directory's CTY.DAT is the one read (the package's is there
// too): the row at the page's first row position in the page colours, the
// line under it, then the end prompt, on both displays.
TEST_F(CallsignLookupRun, AFullCallShowsItsCountryFromTheCountryFileHere) {
  WritePrefixes({{"W1", "Boston", 42.36, 71.06}, {"K1", "Maine", 45.0, 69.0}});
  WriteFile("CTY.DAT", SmallCountryFile);
  for (bool monochrome : {false, true}) {
    SCOPED_TRACE(monochrome ? "monochrome" : "colour");
    backend->Monochrome = monochrome;
    ScreenGrid page = Run("dj1abc");
    ExpectPage(page, {AnswerRow("DJ", "Fed. Rep. of Germany", 51.00, -10.00),
                      LineRow("DJ1ABC: Fed. Rep. of Germany, by prefix DJ (CTY.DAT 2024-01-31)")});
    std::uint8_t pageColours = monochrome ? Attr(7, 0) : Attr(14, 1);
    for (int row = 2; row <= 24; ++row) {
      for (int column = 1; column <= 80; ++column) {
        ASSERT_EQ(page.At(row, column).Attribute, pageColours) << row << "," << column;
      }
    }
    EXPECT_EQ(page.At(25, 22).Attribute, Attr(31, 1));
  }
}

// Exact calls with their own position, and texts longer than their columns:
// the exact call without its '=' cut to 10 characters, the name to 45, the
// line to 78; the columns of the row stay where they are.
TEST_F(CallsignLookupRun, ExactCallsOwnPositionsAndLongTextsKeepTheColumns) {
  WritePrefixes({{"W1", "Boston", 42.36, 71.06}, {"K1", "Maine", 45.0, 69.0}});
  WriteFile("CTY.DAT", SmallCountryFile);

  ScreenGrid own = Run("DL0XYZ");
  ExpectPage(own, {AnswerRow("DL0XYZ", "Fed. Rep. of Germany", 54.18, -7.89),
                   LineRow("DL0XYZ: Fed. Rep. of Germany, exact call =DL0XYZ (CTY.DAT 2024-01-31)")});

  ScreenGrid longTexts = Run("ok1abcdef/ve2");
  ExpectPage(longTexts, {AnswerRow("OK1ABCDEF/", "Sovereign Military Order of Malta and its Emb", 41.90, -12.43),
                         LineRow("OK1ABCDEF/VE2: Sovereign Military Order of Malta and i... (CTY.DAT 2024-01-31)")});
}

// With the Debian file (no CTY.DAT here): the forms users type, each with its
// entity, the entry that decided and the position of the entity.
TEST_F(CallsignLookupRun, CallsResolveByTheDebianCountryFile) {
  ASSERT_TRUE(std::filesystem::is_regular_file(PackagedCountryFile)) << "the hamradio-files package is needed";
  // No stored prefix begins with any of the calls.
  WritePrefixes({{"K1", "Maine", 45.0, 69.0}, {"JA", "Japan", 35.68, -139.77}, {"G", "England", 52, 1}});
  struct Case {
    std::string Typed;
    std::vector<std::string> Rows;
  };
  const std::string usa = "United States of America";
  const std::vector<Case> cases = {
      {"dj1abc",
       {AnswerRow("DJ", "Fed. Rep. of Germany", 51.00, -10.00),
        LineRow(std::string("DJ1ABC: Fed. Rep. of Germany, by prefix DJ") + DebianDate)}},
      {"KH6XX/W0",
       {AnswerRow("W0", usa, 37.60, 91.87), LineRow("KH6XX/W0: " + usa + ", by location prefix W0" + DebianDate)}},
      {"ve1abc/vp9",
       {AnswerRow("VP9", "Bermuda", 32.32, 64.73),
        LineRow(std::string("VE1ABC/VP9: Bermuda, by location prefix VP9") + DebianDate)}},
      {"W1AW/6",
       {AnswerRow("W6", usa, 37.60, 91.87), LineRow("W1AW/6: " + usa + ", as W6AW by prefix W6" + DebianDate)}},
      {"W1AW/KG4",
       {AnswerRow("W1AW/KG4", "Guantanamo Bay", 20.00, 75.00),
        LineRow(std::string("W1AW/KG4: Guantanamo Bay, exact call =W1AW/KG4") + DebianDate)}},
      {"DL1ABC/P",
       {AnswerRow("DL", "Fed. Rep. of Germany", 51.00, -10.00),
        LineRow(std::string("DL1ABC/P: Fed. Rep. of Germany, by prefix DL") + DebianDate)}},
      {"dl1abc/mm", {LineRow(std::string("DL1ABC/MM: maritime mobile, no country") + DebianDate)}},
      {"QQ1ABC", {LineRow(std::string("QQ1ABC: no country found") + DebianDate)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Typed);
    ExpectPage(Run(c.Typed), c.Rows);
  }
}

// Without a usable country file the page keeps only its headings, with the
// line that says why; the lookup ends with its prompt as always.
TEST_F(CallsignLookupRun, NoUsableCountryFileIsSaidOnTheLine) {
  WritePrefixes({{"W1", "Boston", 42.36, 71.06}, {"K1", "Maine", 45.0, 69.0}});
  ExpectPage(Run("dj1abc", {workDirectory / "nowhere" / "CTY.DAT"}), {LineRow("No country file (CTY.DAT) was found.")});

  WriteFile("CTY.DAT", "This is no country file,\n\x01\xff;;::\n");
  ExpectPage(Run("dj1abc"), {LineRow("The country file was found but not used: it holds no country entries.")});

  // Far too big to be one, without taking the room on disk.
  std::filesystem::resize_file("CTY.DAT", CountryFileMaximumBytes + 1);
  ExpectPage(Run("dj1abc"), {LineRow("The country file was found but not used: it is larger than 16 MB.")});
}

// A CTY.DAT that is no plain file is still the country file of its place,
// here or beside the installed programs: the line names what it is, and the
// packaged file behind it is not taken instead. A FIFO is not waited on. A
// symbolic link that leads nowhere is no file: the next place answers.
TEST_F(CallsignLookupRun, ACountryFileThatIsNoPlainFileIsSaidOnTheLine) {
  ASSERT_TRUE(std::filesystem::is_regular_file(PackagedCountryFile)) << "the hamradio-files package is needed";
  WritePrefixes({{"W1", "Boston", 42.36, 71.06}, {"K1", "Maine", 45.0, 69.0}});
  const std::string unused = "The country file was found but not used: ";
  const std::string germany = std::string("DJ1ABC: Fed. Rep. of Germany, by prefix DJ") + DebianDate;
  struct Case {
    const char* Kind;
    std::string Line;
  };
  const std::vector<Case> cases = {
      {"directory", unused + "it is a directory."},
      {"FIFO", unused + "it is a FIFO, no plain file."},
      {"link to nothing", germany},
  };
  auto make = [](const std::string& kind, const std::filesystem::path& place) {
    if (kind == "directory") return std::filesystem::create_directory(place);
    if (kind == "FIFO") return mkfifo(place.c_str(), 0644) == 0;
    std::filesystem::create_symlink(place.parent_path() / "nothing-here", place);
    return true;
  };
  std::filesystem::path installed = workDirectory / "share" / "tarvek";
  std::filesystem::create_directories(installed);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Kind);
    for (const std::filesystem::path& place : {workDirectory / "CTY.DAT", installed / "CTY.DAT"}) {
      SCOPED_TRACE(place);
      ASSERT_TRUE(make(c.Kind, place));
      std::vector<std::filesystem::path> places = {workDirectory / "CTY.DAT", installed / "CTY.DAT",
                                                   PackagedCountryFile};
      auto page = std::async(std::launch::async, [&] { return Run("dj1abc", places); });
      if (page.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
        ADD_FAILURE() << "the lookup waits";
        close(open(place.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC));  // lets a waiting open go on
      }
      std::vector<std::string> rows;
      if (c.Line == germany) rows.push_back(AnswerRow("DJ", "Fed. Rep. of Germany", 51.00, -10.00));
      rows.push_back(LineRow(c.Line));
      ExpectPage(page.get(), rows);
      std::filesystem::remove_all(place);
    }
  }
}

// Typed text that a stored prefix begins with shows only the stored rows,
// the file's last record included; the country file (here one that would
// say it is unusable) is not read.
TEST_F(CallsignLookupRun, AMatchingStoredPrefixLeavesTheCountryFileAlone) {
  WritePrefixes({{"DJ", "Stored Germany", 51.0, -10.0}, {"K1", "Maine", 45.0, 69.0}, {"DL", "Last record", 52, -13}});
  WriteFile("CTY.DAT", "garbage");
  for (const std::string typed : {"dj", "DL"}) {
    SCOPED_TRACE(typed);
    const PrefixRecord& record = records_[typed == "dj" ? 0 : 2];
    ExpectPage(Run(typed), {AnswerRow(record.Prefix, record.Place, record.Latitude, record.Longitude)});
  }
}

// After the country file has decided the country, a stored row of that
// country answers with its own bearing and range where one fits the call:
// the longest stored prefix the call (its location part, its moved call
// area) begins with, else the call area with the call's digit. Otherwise the
// country file's position, as before. The supplied QTH.DAT and the Debian file.
TEST_F(CallsignLookupRun, AStoredRowOfTheCallsCountryAnswers) {
  ASSERT_TRUE(std::filesystem::is_regular_file(PackagedCountryFile)) << "the hamradio-files package is needed";
  UseSuppliedPrefixFile();
  const std::string usa = "United States of America";
  struct Case {
    std::string Typed;
    std::string Stored;  // the stored row that answers, "" for the country file's
    std::string Line;
  };
  const std::vector<Case> cases = {
      {"w6abc", "W6", "W6ABC: " + usa + ", QTH.DAT prefix W6"},
      {"K6ABC", "W6", "K6ABC: " + usa + ", QTH.DAT call area W6"},
      {"N6ABC", "W6", "N6ABC: " + usa + ", QTH.DAT call area W6"},
      {"AA6AB", "W6", "AA6AB: " + usa + ", QTH.DAT call area W6"},
      {"W1AW/6", "W6", "W1AW/6: " + usa + ", QTH.DAT prefix W6"},
      {"K1ABC/6", "W6", "K1ABC/6: " + usa + ", QTH.DAT call area W6"},
      {"KH6XX/W0", "W0", "KH6XX/W0: " + usa + ", QTH.DAT prefix W0"},
      {"KH6XX/K6", "W6", "KH6XX/K6: " + usa + ", QTH.DAT call area W6"},  // K6: the call area, not K
      {"W1AW/VP9", "VP9", "W1AW/VP9: Bermuda, QTH.DAT prefix VP9"},
      {"DL1ABC/OE2", "OE", "DL1ABC/OE2: Austria, QTH.DAT prefix OE"},
      // Calls the file lists whole with a slash: their location part, or
      // their moved call area, as for calls it does not list.
      {"W1AW/KG4", "KG4", "W1AW/KG4: Guantanamo Bay, QTH.DAT prefix KG4"},
      {"W1AW/KG4/P", "KG4", "W1AW/KG4/P: Guantanamo Bay, QTH.DAT prefix KG4"},
      {"KG4IJS/0", "W0", "KG4IJS/0: " + usa + ", QTH.DAT call area W0"},
      {"KH2AR/4", "W4", "KH2AR/4: " + usa + ", QTH.DAT call area W4"},    // KH4 is Midway's
      {"KG4DFX/6", "W6", "KG4DFX/6: " + usa + ", QTH.DAT call area W6"},  // KG4DFX is listed
      // Listed as Israel's: the location part of another country says nothing.
      {"4X6TT/JY1", "4X", "4X6TT/JY1: Israel, QTH.DAT prefix 4X"},
      // Listed as China's: the Chinese station's call, not the guest's.
      {"JA1UQA/BY4AOH", "BY4", "JA1UQA/BY4AOH: China, QTH.DAT prefix BY4"},
      {"KG4DFX", "W4", "KG4DFX: " + usa + ", QTH.DAT call area W4"},  // listed, no position of its own
      {"KH6ABC", "KH6", "KH6ABC: Hawaii, QTH.DAT prefix KH6"},
      {"KL7ABC", "KL", "KL7ABC: Alaska, QTH.DAT prefix KL"},
      {"VE7ABC", "VE7", "VE7ABC: Canada, QTH.DAT prefix VE7"},
      {"VA3ABC", "VE3", "VA3ABC: Canada, QTH.DAT call area VE3"},
      {"VK2XYZ", "VK2", "VK2XYZ: Australia, QTH.DAT prefix VK2"},
      {"JA1XYZ", "JA1", "JA1XYZ: Japan, QTH.DAT prefix JA1"},
      {"JH1XYZ", "JA1", "JH1XYZ: Japan, QTH.DAT call area JA1"},
      {"UA9OAA", "UA9O", "UA9OAA: Asiatic Russia, QTH.DAT prefix UA9O"},
      {"RA9OAA", "UA9O", "RA9OAA: Asiatic Russia, QTH.DAT call area UA9O"},
      {"RA9AA", "UA9", "RA9AA: Asiatic Russia, QTH.DAT call area UA9"},
      {"UA5ABC", "UA", "UA5ABC: European Russia, QTH.DAT prefix UA"},  // no call area 5 stored
      {"F/DJ1ABC", "F", "F/DJ1ABC: France, QTH.DAT prefix F"},
      {"GM4ABC", "GM", "GM4ABC: Scotland, QTH.DAT prefix GM"},
      {"EA8ABC", "EA8", "EA8ABC: Canary Islands, QTH.DAT prefix EA8"},
      {"FR5ABC", "FR", "FR5ABC: Reunion Island, QTH.DAT prefix FR"},
      {"IK1UAB", "I", "IK1UAB: Italy, QTH.DAT prefix I"},  // 4U1U is the United Nations HQ's
      // No stored row of Germany fits: the country file's position.
      {"DJ1ABC", "", "DJ1ABC: Fed. Rep. of Germany, by prefix DJ"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Typed);
    std::string row = c.Stored.empty() ? AnswerRow("DJ", "Fed. Rep. of Germany", 51.00, -10.00) : StoredRow(c.Stored);
    ExpectPage(Run(c.Typed), {row, LineRow(c.Line + DebianDate)});
  }

  // The example of the README: Los Angeles from Chicago, not the country's centre.
  ScreenGrid page = Run("W6ABC");
  EXPECT_EQ(RowText(page, 5).substr(14, 30), "United States: Los Angeles, CA");
  EXPECT_EQ(RowText(page, 5).substr(59, 5), " 262 ");
  EXPECT_EQ(RowText(page, 5).substr(71, 6), " 1733 ");
}

// "Same country" is the country file's word on the stored prefix: England's
// G does not answer for a Scottish call, K's centre gives way to a call area,
// and an exact call with its own position keeps it.
TEST_F(CallsignLookupRun, OnlyStoredRowsOfTheSameCountryAnswer) {
  ASSERT_TRUE(std::filesystem::is_regular_file(PackagedCountryFile)) << "the hamradio-files package is needed";
  WritePrefixes({{"EA", "Spain", 40.32, 3.43},
                 {"F", "France", 46, -2},
                 {"G", "England", 52.77, 1.47},
                 {"K", "United States", 37.6, 91.87},
                 {"W6", "Los Angeles", 34.05, 118.24}});
  const std::string usa = "United States of America";
  struct Case {
    std::string Typed;
    std::vector<std::string> Rows;
  };
  const std::vector<Case> cases = {
      {"GM4ABC",
       {AnswerRow("GM", "Scotland", 56.82, 4.18), LineRow(std::string("GM4ABC: Scotland, by prefix GM") + DebianDate)}},
      {"EA8ABC",
       {AnswerRow("EA8", "Canary Islands", 28.32, 15.85),
        LineRow(std::string("EA8ABC: Canary Islands, by prefix EA8") + DebianDate)}},
      {"FR5ABC",
       {AnswerRow("FR", "Reunion Island", -21.12, -55.48),
        LineRow(std::string("FR5ABC: Reunion Island, by prefix FR") + DebianDate)}},
      {"G4ABC", {StoredRow("G"), LineRow(std::string("G4ABC: England, QTH.DAT prefix G") + DebianDate)}},
      {"K6ABC", {StoredRow("W6"), LineRow("K6ABC: " + usa + ", QTH.DAT call area W6" + DebianDate)}},
      {"K5ABC", {StoredRow("K"), LineRow("K5ABC: " + usa + ", QTH.DAT prefix K" + DebianDate)}},
      {"N5ABC", {AnswerRow("N5", usa, 37.60, 91.87), LineRow("N5ABC: " + usa + ", by prefix N5" + DebianDate)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Typed);
    ExpectPage(Run(c.Typed), c.Rows);
  }

  // A small country file: DL0XYZ is listed with its own position.
  WritePrefixes({{"DL", "Stored Germany", 52.5, -13.4}});
  WriteFile("CTY.DAT", SmallCountryFile);
  ExpectPage(Run("DL0XYZ"), {AnswerRow("DL0XYZ", "Fed. Rep. of Germany", 54.18, -7.89),
                             LineRow("DL0XYZ: Fed. Rep. of Germany, exact call =DL0XYZ (CTY.DAT 2024-01-31)")});
  ExpectPage(Run("DL1ABC"),
             {StoredRow("DL"), LineRow("DL1ABC: Fed. Rep. of Germany, QTH.DAT prefix DL (CTY.DAT 2024-01-31)")});
  // DJ is Germany's too, but no stored prefix begins DJ1ABC.
  ExpectPage(Run("DJ1ABC"), {AnswerRow("DJ", "Fed. Rep. of Germany", 51.00, -10.00),
                             LineRow("DJ1ABC: Fed. Rep. of Germany, by prefix DJ (CTY.DAT 2024-01-31)")});
}

// Text that cannot be a callsign gets no country: longer than 20
// characters, or with other characters than letters, digits and '/'.
TEST_F(CallsignLookupRun, TextThatCannotBeACallsignGetsNoCountry) {
  WritePrefixes({{"W1", "Boston", 42.36, 71.06}, {"K1", "Maine", 45.0, 69.0}});
  WriteFile("CTY.DAT", SmallCountryFile);
  // A long text is cut itself: the reason stays.
  ExpectPage(Run("VE" + std::string(253, 'A')),
             {LineRow("VE" + std::string(34, 'A') + "...: no country found (CTY.DAT 2024-01-31)")});
  ExpectPage(Run("VE3ABCDEFGHIJKLMNOPQR"), {LineRow("VE3ABCDEFGHIJKLMNOPQR: no country found (CTY.DAT 2024-01-31)")});
  ExpectPage(Run("VE3AB.C"), {LineRow("VE3AB.C: no country found (CTY.DAT 2024-01-31)")});
  // Twenty characters are still a callsign.
  ExpectPage(Run("VE3ABCDEFGHIJKLMNOPQ"), {AnswerRow("VE", "Canada", 44.35, 78.75),
                                           LineRow("VE3ABCDEFGHIJKLMNOPQ: Canada, by prefix VE (CTY.DAT 2024-01-31)")});
}

// A QTH.DAT without a whole record still asks for the prefix and answers a
// callsign from the country file; the menu comes back after the prompt.
TEST_F(CallsignLookupRun, AnEmptyPrefixFileStillGetsTheCallsignAnswer) {
  WriteFile("CTY.DAT", SmallCountryFile);
  for (std::size_t bytes : {0, 65}) {
    SCOPED_TRACE(bytes);
    WriteFile(PrefixFileName, std::string(bytes, 'x'));
    Type("dj1abc\r");
    Press({"x"});
    backend->Frames.clear();
    BeamList(BeamChoice::PrefixLookup, RangeUnit::Miles);
    EXPECT_TRUE(backend->Script.empty()) << "the run waited for fewer keys";
    std::vector<ScreenGrid> pages = PromptFrames(25);
    ASSERT_EQ(pages.size(), 1u);
    ExpectPage(pages.back(), {AnswerRow("DJ", "Fed. Rep. of Germany", 51.00, -10.00),
                              LineRow("DJ1ABC: Fed. Rep. of Germany, by prefix DJ (CTY.DAT 2024-01-31)")});
  }
  // Nothing typed asks for every prefix, of which there is none: the page
  // shows its headings alone, with no callsign answer.
  WriteFile(PrefixFileName, "");
  Type("\r");
  Press({"x"});
  backend->Frames.clear();
  BeamList(BeamChoice::PrefixLookup, RangeUnit::Miles);
  std::vector<ScreenGrid> pages = PromptFrames(25);
  ASSERT_EQ(pages.size(), 1u);
  ExpectPage(pages.back(), {});
}

}  // namespace tarvek

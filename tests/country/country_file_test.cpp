#include "model/country/country_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <future>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "model/country/country_file_path.h"
#include "tests/country/special_file.h"
#include "tests/support/temp_directory.h"

namespace tarvek {

using namespace std::string_literals;

namespace {

std::vector<std::string> Texts(const CountryTable& table, const std::vector<CountryEntry>& entries) {
  std::vector<std::string> texts;
  for (const CountryEntry& entry : entries) texts.emplace_back(EntryText(table, entry));
  return texts;
}

// What every table must hold, whatever the file was: sorted unique texts of
// call characters, and indexes that stay inside their vectors.
void ExpectSoundTable(const CountryTable& table) {
  for (const auto* entries : {&table.Prefixes, &table.ExactCalls}) {
    std::string_view previous;
    for (const CountryEntry& entry : *entries) {
      ASSERT_LE(std::size_t{entry.TextOffset} + entry.TextLength, table.Texts.size());
      std::string_view text = EntryText(table, entry);
      ASSERT_FALSE(text.empty());
      ASSERT_TRUE(std::all_of(text.begin(), text.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '/';
      })) << text;
      ASSERT_LT(previous, text);
      previous = text;
      ASSERT_LT(entry.Entity, table.Entities.size());
      ASSERT_TRUE(entry.Extra == -1 || (entry.Extra >= 0 && std::size_t(entry.Extra) < table.Extras.size()));
    }
  }
}

const std::string SmallFile =
    "Fed. Rep. of Germany:     14:  28:  EU:   51.00:   -10.00:    -1.0:  DL:\n"
    "    DA,DL,=DL0XYZ<54.18/-7.89>,=DF0ABC(15)[29]{AS}~-2.5~,\n"
    "    =VER20230502;\n"
    "Sicily:                   15:  28:  EU:   37.50:   -14.00:    -1.0:  *IT9:\n"
    "    IT9;\n";

}  // namespace

TEST(CountryFile, ReadsEntitiesEntriesOverridesAndVersion) {
  CountryFileLoad load = ParseCountryFile(SmallFile);
  ASSERT_TRUE(load.Ok) << load.Error;
  const CountryTable& table = load.Table;
  ASSERT_EQ(table.Entities.size(), 2u);
  const CountryEntity& germany = table.Entities[0];
  EXPECT_EQ(germany.Name, "Fed. Rep. of Germany");
  EXPECT_EQ(germany.CqZone, 14);
  EXPECT_EQ(germany.ItuZone, 28);
  EXPECT_EQ(germany.Continent, "EU");
  EXPECT_DOUBLE_EQ(germany.Latitude, 51.0);
  EXPECT_DOUBLE_EQ(germany.Longitude, -10.0);
  EXPECT_DOUBLE_EQ(germany.UtcOffset, -1.0);
  EXPECT_EQ(germany.PrimaryPrefix, "DL");
  EXPECT_TRUE(germany.Dxcc);
  EXPECT_EQ(table.Entities[1].PrimaryPrefix, "IT9");  // the '*' is taken off ...
  EXPECT_FALSE(table.Entities[1].Dxcc);               // ... and marks a non-DXCC entity

  EXPECT_EQ(Texts(table, table.Prefixes), (std::vector<std::string>{"DA", "DL", "IT9"}));
  // The version is a pseudo call: it gives the date and is no station.
  EXPECT_EQ(Texts(table, table.ExactCalls), (std::vector<std::string>{"DF0ABC", "DL0XYZ"}));
  EXPECT_EQ(table.Version, "20230502");
  EXPECT_EQ(table.SkippedEntries, 0);
  EXPECT_EQ(table.LongestPrefix, 3u);

  const CountryEntry* dl0xyz = FindExactCall(table, "DL0XYZ");
  ASSERT_NE(dl0xyz, nullptr);
  ASSERT_GE(dl0xyz->Extra, 0);
  const CountryEntryExtra& position = table.Extras[std::size_t(dl0xyz->Extra)];
  EXPECT_TRUE(position.HasPosition);
  EXPECT_FALSE(position.HasUtcOffset);
  EXPECT_DOUBLE_EQ(position.Latitude, 54.18);
  EXPECT_DOUBLE_EQ(position.Longitude, -7.89);
  EXPECT_EQ(dl0xyz->CqZone, 0);  // no override: the entity's zone holds

  const CountryEntry* df0abc = FindExactCall(table, "DF0ABC");
  ASSERT_NE(df0abc, nullptr);
  EXPECT_EQ(df0abc->CqZone, 15);
  EXPECT_EQ(df0abc->ItuZone, 29);
  EXPECT_EQ(std::string(df0abc->Continent, 2), "AS");
  ASSERT_GE(df0abc->Extra, 0);
  EXPECT_TRUE(table.Extras[std::size_t(df0abc->Extra)].HasUtcOffset);
  EXPECT_DOUBLE_EQ(table.Extras[std::size_t(df0abc->Extra)].UtcOffset, -2.5);
  const CountryEntry* dl = FindLongestPrefix(table, "DL1ABC");
  ASSERT_NE(dl, nullptr);
  EXPECT_EQ(EntryText(table, *dl), "DL");
}

TEST(CountryFile, LookupsFindExactCallsAndTheLongestPrefix) {
  CountryFileLoad load = ParseCountryFile(
      "Aa: 1: 1: EU: 1: 2: 0: A:\n A,AB,ABC1,=AB1X;\n"
      "Bb: 2: 2: AS: 3: 4: 0: AB2:\n AB2;\n");
  ASSERT_TRUE(load.Ok);
  const CountryTable& table = load.Table;
  auto prefixOf = [&](std::string_view call) {
    const CountryEntry* entry = FindLongestPrefix(table, call);
    return entry ? std::string(EntryText(table, *entry)) : std::string("-");
  };
  EXPECT_EQ(prefixOf("ABC1XY"), "ABC1");
  EXPECT_EQ(prefixOf("ABC2XY"), "AB");
  EXPECT_EQ(prefixOf("AB2XY"), "AB2");
  EXPECT_EQ(prefixOf("AXY"), "A");
  EXPECT_EQ(prefixOf("A"), "A");
  EXPECT_EQ(prefixOf("BXY"), "-");
  EXPECT_EQ(prefixOf(""), "-");
  EXPECT_NE(FindExactCall(table, "AB1X"), nullptr);
  EXPECT_EQ(FindExactCall(table, "AB1"), nullptr);  // an exact call is only that whole call
  EXPECT_EQ(FindExactCall(table, "AB1XY"), nullptr);
  EXPECT_TRUE(IsListedPrefix(table, "AB2"));
  EXPECT_FALSE(IsListedPrefix(table, "AB2X"));
}

struct ParseCase {
  const char* Name;
  std::string Text;
  bool Ok;
  std::vector<std::string> Prefixes;
  std::vector<std::string> ExactCalls;
  int Skipped;
};

// Files good, odd and broken: what is read, what is left out and counted.
TEST(CountryFile, OddAndBrokenFilesAreReadAsFarAsTheyAreSound) {
  const std::string a = "Aa:1:1:EU:1:2:0:AA:";
  const std::string b = "Bb:2:2:AS:3:4:0:BB:";
  const std::vector<ParseCase> cases = {
      {"empty file", "", false, {}, {}, 0},
      {"blank lines only", "\n\n   \r\n\t\n", false, {}, {}, 0},
      {"LF", a + "\n AA,=AA1X;\n" + b + "\n BB;\n", true, {"AA", "BB"}, {"AA1X"}, 0},
      {"CRLF", a + "\r\n AA,=AA1X;\r\n" + b + "\r\n BB;\r\n", true, {"AA", "BB"}, {"AA1X"}, 0},
      {"CR only", a + "\r AA,=AA1X;\r" + b + "\r BB;\r", true, {"AA", "BB"}, {"AA1X"}, 0},
      {"odd spacing and small letters",
       "\tAa :  1 :01: EU : +1.5 :2:0 : AA :  \n\t aa ,  =aa1x  ,,\n\n   ;\n",
       true,
       {"AA"},
       {"AA1X"},
       0},
      {"comments", "# made by hand\n" + a + "\n# a comment, with: colons; and more\n AA;\n", true, {"AA"}, {}, 0},
      {"entities on one line", a + " AA,=AA1X; " + b + " BB;", true, {"AA", "BB"}, {"AA1X"}, 0},
      {"byte order mark", "\xEF\xBB\xBF" + a + "\n AA;\n", true, {"AA"}, {}, 0},
      // The file ends inside an entry: the complete ones stay, the cut one
      // and the unclosed entity are counted.
      {"truncated entry", a + "\n AA,AB,=AA1", true, {"AA", "AB"}, {}, 2},
      {"truncated after a comma", a + "\n AA,AB,", true, {"AA", "AB"}, {}, 1},
      {"truncated header", a + "\n AA;\n" + "Bb:2:2:AS:3", true, {"AA"}, {}, 1},
      {"header with missing fields", "Aa:1:1:EU:1:2:AA:\n AA;\n" + b + "\n BB;\n", true, {"BB"}, {}, 1},
      {"headers with bad values",
       "Aa:41:1:EU:1:2:0:AA:\n AA;\n"     // CQ zone out of range
       "Ab:1:1:Europe:1:2:0:AB:\n AB;\n"  // no continent
       "Ac:1:1:EU:95:2:0:AC:\n AC;\n"     // latitude out of range
       "Ad:1:1:EU:1:east:0:AD:\n AD;\n"   // longitude no number
       "Ae:1:1:EU:1:2:0::\n AE;\n"        // no primary prefix
       "::::::::\n AF;\n" +               // no name
           b +
           "\n BB;\n",
       true,
       {"BB"},
       {},
       6},
      {"missing semicolon before the next header", a + "\n AA,\n" + b + "\n BB;\n", true, {"AA", "BB"}, {}, 1},
      {"broken entries",
       a + "\n AA,(14),=AA1X(99),AB[x],AC<1/2,AD{E},=AF1X<91/0>,A?B,AE~1~,AG(3)[4]{AF}<-1/-2>;\n",
       true,
       {"AA", "AE", "AG"},
       {},
       7},
      {"control bytes", a + "\n AA,A\0B,\x01,AB;\n"s, true, {"AA", "AB"}, {}, 2},
      {"stray text before the first header", "hello, world;\n" + a + "\n AA;\n", true, {"AA"}, {}, 1},
      {"a header but no entries", a + "\n;\n", false, {}, {}, 0},
      {"entries but no header", " AA,AB;\n", false, {}, {}, 1},
  };
  for (const ParseCase& c : cases) {
    SCOPED_TRACE(c.Name);
    CountryFileLoad load = ParseCountryFile(c.Text);
    EXPECT_EQ(load.Ok, c.Ok);
    EXPECT_EQ(load.Ok, load.Error.empty());
    EXPECT_EQ(Texts(load.Table, load.Table.Prefixes), c.Prefixes);
    EXPECT_EQ(Texts(load.Table, load.Table.ExactCalls), c.ExactCalls);
    EXPECT_EQ(load.Table.SkippedEntries, c.Skipped);
    ExpectSoundTable(load.Table);
  }
}

TEST(CountryFile, OddSpacingStillGivesTheHeaderValues) {
  CountryFileLoad load = ParseCountryFile("\tAa :  1 :01: EU : +1.5 :2:0 : AA :  \n AA;\n");
  ASSERT_TRUE(load.Ok);
  ASSERT_EQ(load.Table.Entities.size(), 1u);
  EXPECT_EQ(load.Table.Entities[0].Name, "Aa");
  EXPECT_EQ(load.Table.Entities[0].ItuZone, 1);
  EXPECT_DOUBLE_EQ(load.Table.Entities[0].Latitude, 1.5);
  EXPECT_EQ(load.Table.Entities[0].PrimaryPrefix, "AA");
}

// The file repeats the exact calls of a non-DXCC entity under its DXCC
// entity; the finer, non-DXCC place is kept. Between two DXCC entities the
// first in the file is kept.
TEST(CountryFile, ACallListedTwiceKeepsTheNonDxccEntityElseTheFirst) {
  CountryFileLoad load = ParseCountryFile(
      "Scotland: 14: 27: EU: 56.82: 4.18: 0.0: GM:\n GM,=G0FBJ,=GM1ABC;\n"
      "Shetland Islands: 14: 27: EU: 60.50: 1.50: 0.0: *GM/s:\n =G0FBJ;\n"
      "Other: 14: 27: EU: 1: 1: 0.0: XX:\n =GM1ABC,GM;\n");
  ASSERT_TRUE(load.Ok);
  const CountryTable& table = load.Table;
  auto entityOf = [&](const CountryEntry* entry) { return entry ? table.Entities[entry->Entity].Name : "-"; };
  EXPECT_EQ(entityOf(FindExactCall(table, "G0FBJ")), "Shetland Islands");
  EXPECT_EQ(entityOf(FindExactCall(table, "GM1ABC")), "Scotland");
  EXPECT_EQ(entityOf(FindLongestPrefix(table, "GM4XYZ")), "Scotland");
  EXPECT_EQ(table.ExactCalls.size(), 2u);
  ExpectSoundTable(table);
}

// Cutting a sound file at every byte never reads out of bounds and keeps the
// table sound; a cut file never holds more than the whole one.
TEST(CountryFile, AFileCutAtEveryLengthIsReadSafely) {
  CountryFileLoad whole = ParseCountryFile(SmallFile);
  for (std::size_t length = 0; length <= SmallFile.size(); ++length) {
    SCOPED_TRACE(length);
    std::string cut = SmallFile.substr(0, length);  // its own allocation, so ASan sees its end
    CountryFileLoad load = ParseCountryFile(cut);
    ExpectSoundTable(load.Table);
    EXPECT_LE(load.Table.Prefixes.size(), whole.Table.Prefixes.size());
    EXPECT_LE(load.Table.ExactCalls.size(), whole.Table.ExactCalls.size());
  }
}

TEST(CountryFile, AMegabyteOfGarbageIsRefusedWithoutHarm) {
  std::mt19937 random(20230502);
  std::string bytes(1 << 20, '\0');
  for (char& c : bytes) c = static_cast<char>(random() & 0xFF);
  CountryFileLoad load = ParseCountryFile(bytes);
  EXPECT_FALSE(load.Ok);
  EXPECT_FALSE(load.Error.empty());
  ExpectSoundTable(load.Table);

  // Garbage made of the file's own characters reaches deeper into the parser.
  const std::string alphabet = "AZ09=:;,()[]<>{}~/.-+* \t\r\n";
  std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
  for (char& c : bytes) c = alphabet[pick(random)];
  ExpectSoundTable(ParseCountryFile(bytes).Table);
}

TEST(CountryFile, LoadingReportsFilesThatCannotBeUsed) {
  TempDirectory temp{"tarvek-country-"};
  CountryFileLoad missing = LoadCountryFile(temp.Path() / "CTY.DAT");
  EXPECT_FALSE(missing.Ok);
  EXPECT_EQ(missing.Error, "it cannot be read");

  std::filesystem::path huge = temp.Write("huge", "");
  std::filesystem::resize_file(huge, CountryFileMaximumBytes + 1);  // sparse: costs no disk
  EXPECT_EQ(LoadCountryFile(huge).Error, "it is larger than 16 MB");

  EXPECT_EQ(LoadCountryFile(temp.Write("empty", "")).Error, "it holds no country entries");

  CountryFileLoad small = LoadCountryFile(temp.Write("small", SmallFile));
  EXPECT_TRUE(small.Ok);
  EXPECT_EQ(small.Table.Version, "20230502");
}

// What stands under the name but is no plain file is named in the reason,
// and nothing of it is opened that could wait: a FIFO without a writer
// would hold a plain open for ever.
TEST(CountryFile, LoadingNamesWhatStandsThereInsteadOfAFile) {
  TempDirectory temp{"tarvek-country-"};
  struct Case {
    SpecialFile Kind;
    const char* Error;
  };
  const std::vector<Case> cases = {
      {SpecialFile::Directory, "it is a directory"},
      {SpecialFile::Fifo, "it is a FIFO, no plain file"},
      {SpecialFile::Socket, "it is a socket, no plain file"},
      {SpecialFile::DanglingLink, "it cannot be read"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(SpecialFileName(c.Kind));
    std::filesystem::path path = temp.Path() / SpecialFileName(c.Kind);
    ASSERT_TRUE(MakeSpecialFile(c.Kind, path));
    auto loading = std::async(std::launch::async, [&] { return LoadCountryFile(path); });
    if (loading.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
      ADD_FAILURE() << "the load waits";
      close(open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC));  // lets a waiting open go on
    }
    CountryFileLoad load = loading.get();
    EXPECT_FALSE(load.Ok);
    EXPECT_EQ(load.Error, c.Error);
  }
  EXPECT_EQ(LoadCountryFile("/dev/null").Error, "it is a device, no plain file");
  std::filesystem::create_symlink("loop", temp.Path() / "loop");
  EXPECT_EQ(LoadCountryFile(temp.Path() / "loop").Error, "it is a symbolic link loop");
  // Through a symbolic link, the file it leads to is read.
  ASSERT_TRUE(MakeSpecialFile(SpecialFile::LinkToFile, temp.Path() / "link", SmallFile));
  EXPECT_TRUE(LoadCountryFile(temp.Path() / "link").Ok);
}

// The file of the hamradio-files package is read whole: every header line
// (a line that does not start with a blank) gives an entity, nothing is left out.
TEST(CountryFile, ReadsTheDebianFileWhole) {
  CountryFileLoad load = LoadCountryFile(PackagedCountryFile);
  ASSERT_TRUE(load.Ok) << PackagedCountryFile << " (package hamradio-files): " << load.Error;
  std::ifstream file(PackagedCountryFile);
  std::size_t headers = 0;
  for (std::string line; std::getline(file, line);)
    if (!line.empty() && line[0] != ' ') ++headers;
  EXPECT_EQ(load.Table.Entities.size(), headers);
  EXPECT_EQ(load.Table.SkippedEntries, 0);
  EXPECT_EQ(load.Table.Version.size(), 8u);
  ExpectSoundTable(load.Table);
}

}  // namespace tarvek

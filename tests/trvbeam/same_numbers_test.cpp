// trvbeam and trvmain on the same files give the same numbers: for every
// prefix of the supplied QTH.DAT and a table of callsigns, the rows of the
// lookup page (run here through the engine as the main menu runs it) and,
// where the page ends on one place, its long path and sun times are what
// trvbeam prints for the same WHAT on the same day.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "screens/lookup/prefix_lookup.h"
#include "tests/rotator/rotator_processes.h"
#include "tests/support/beam_output_test.h"

namespace tarvek {

namespace {

using namespace std::chrono;

const sys_days Day = sys_days{year{2024} / June / 21};

// One row of trvbeam's CSV, its fields by name.
using CsvRow = std::map<std::string, std::string>;

std::vector<std::string> CsvFields(const std::string& line) {
  std::vector<std::string> fields{""};
  bool quoted = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    char c = line[i];
    if (quoted && c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
      fields.back() += '"';
      ++i;
    } else if (c == '"') {
      quoted = !quoted;
    } else if (c == ',' && !quoted) {
      fields.emplace_back();
    } else {
      fields.back() += c;
    }
  }
  return fields;
}

std::vector<CsvRow> ReadCsv(const std::string& text) {
  std::vector<std::string> lines;
  for (std::size_t at = 0, end; (end = text.find("\r\n", at)) != std::string::npos; at = end + 2) {
    lines.push_back(text.substr(at, end - at));
  }
  std::vector<CsvRow> rows;
  if (lines.empty()) return rows;
  std::vector<std::string> names = CsvFields(lines[0]);
  for (std::size_t i = 1; i < lines.size(); ++i) {
    std::vector<std::string> fields = CsvFields(lines[i]);
    CsvRow row;
    for (std::size_t f = 0; f < names.size() && f < fields.size(); ++f) row[names[f]] = fields[f];
    rows.push_back(row);
  }
  return rows;
}

// A sun event as the page writes it: "12:42", "00:01 next day".
std::string PageTime(const std::string& moment) {
  if (moment.empty()) return "";
  std::string time = moment.substr(11, 5);
  return moment.substr(0, 10) == "2024-06-21" ? time : time + " next day";
}

std::string PageSun(const CsvRow& row, const std::string& who) {
  const std::string state = row.at(who + "_sun");
  if (state == "midnight sun") return "midnight sun, up all day";
  if (state == "polar night") return "polar night, down all day";
  std::string rises = row.at(who + "_sunrise").empty() ? "no sunrise" : "rises " + PageTime(row.at(who + "_sunrise"));
  std::string sets = row.at(who + "_sunset").empty() ? "no sunset" : "sets " + PageTime(row.at(who + "_sunset"));
  return rises + ", " + sets;
}

class SameNumbers : public BeamOutputTest {
 protected:
  // The lookup page for typed, each of its pages as it stood at its prompt
  // (a key for each, more than any lookup here needs; the rest dropped).
  std::vector<ScreenGrid> Pages(const std::string& typed) {
    Type(typed + "\r");
    for (int i = 0; i < 40; ++i) Press({"x"});
    backend->Frames.clear();
    PrefixLookupState state;
    state.Date = Day;
    RunPrefixLookup(state);
    backend->Script.clear();
    return PromptFrames(25);
  }

  std::vector<CsvRow> Trvbeam(const std::vector<std::string>& whats) {
    std::vector<std::string> arguments = {TRVBEAM_PROGRAM, "--format", "csv", "--date", "2024-06-21", "--"};
    arguments.insert(arguments.end(), whats.begin(), whats.end());
    ProgramRun run = RunProgram(arguments, std::chrono::seconds(60), {.Directory = workDirectory});
    EXPECT_EQ(run.Status, 0) << run.Errors;
    return ReadCsv(run.Out);
  }

  static std::string Trimmed(std::string text) {
    while (!text.empty() && text.back() == ' ') text.pop_back();
    std::size_t first = text.find_first_not_of(' ');
    return first == std::string::npos ? "" : text.substr(first);
  }

  // The page's rows and its detail against trvbeam's rows for the same WHAT.
  void Compare(const std::string& what, const std::vector<CsvRow>& beam) {
    SCOPED_TRACE(what);
    std::vector<ScreenGrid> pages = Pages(what);
    ASSERT_FALSE(pages.empty());
    std::size_t i = 0;
    bool callsign = !beam.empty() && !beam.front().at("call").empty();
    for (const ScreenGrid& page : pages) {
      // A callsign's row stands where the next row would: the first of its page.
      for (int row = 5; row <= 22 && i < beam.size() && !(callsign && i == 1); ++row) {
        std::string text = RowText(page, row);
        EXPECT_EQ(Trimmed(text.substr(3, 10)), beam[i].at("prefix")) << "row " << row;
        EXPECT_EQ(Trimmed(text.substr(59, 6)), beam[i].at("bearing")) << "row " << row;
        EXPECT_EQ(Trimmed(text.substr(71, 7)), beam[i].at("range")) << "row " << row;
        ++i;
      }
    }
    EXPECT_EQ(i, callsign ? 1 : beam.size()) << "every row shown";
    if (beam.size() != 1) return;
    // One place: the page's both paths and the sun at both ends.
    const ScreenGrid& page = pages.back();
    const CsvRow& one = beam.front();
    std::string all;
    for (int row = 5; row <= 24; ++row) all += Trimmed(RowText(page, row)) + "\n";
    if (one.at("path") == "directions") {
      char line[80];
      std::snprintf(line, sizeof line, "Long path  %3d degrees  %5d miles", std::stoi(one.at("long_bearing")),
                    std::stoi(one.at("long_range")));
      EXPECT_NE(all.find(line), std::string::npos) << all;
    }
    EXPECT_NE(all.find("Sun at the place   (2024-06-21 UTC): " + PageSun(one, "place")), std::string::npos) << all;
    EXPECT_NE(all.find("Sun at the station (2024-06-21 UTC): " + PageSun(one, "station")), std::string::npos) << all;
  }
};

}  // namespace

TEST_F(SameNumbers, EveryPrefixAndACallsignTableAsTrvmainShowsThem) {
  std::vector<PrefixRecord> records;
  ReadPrefixFile(TARVEK_QTH_DAT, [&](const PrefixRecord& record, std::int64_t, std::int64_t) {
    records.push_back(record);
    return true;
  });
  ASSERT_EQ(records.size(), 413u);
  WritePrefixes(records);
  std::filesystem::copy_file(TARVEK_COUNTRY_FILE, workDirectory / "CTY.DAT");

  std::vector<std::string> whats;
  for (const PrefixRecord& record : records) whats.push_back(TrimTrailingBlanks(record.Prefix));
  const std::vector<std::string> calls = {"W6ABC",  "K6ABC",  "AA6AB",  "DJ1ABC", "F/DJ1ABC", "W1AW/KG4",
                                          "VE3ABC", "JH1ABC", "RA9OAA", "GM4ABC", "KH6XX/W0", "VK2ABC",
                                          "ZL1AB",  "EA8ABC", "4X1ABC", "W1AW/6"};
  whats.insert(whats.end(), calls.begin(), calls.end());
  std::vector<CsvRow> beam = Trvbeam(whats);
  std::map<std::string, std::vector<CsvRow>> byWhat;
  for (const CsvRow& row : beam) byWhat[row.at("query")].push_back(row);
  for (const std::string& what : whats) {
    ASSERT_FALSE(byWhat[what].empty()) << what << " was answered";
    Compare(what, byWhat[what]);
  }
}

// From the North Pole the South Pole (CE9 as a QTH.DAT may hold it) is the
// antipode: both programs show it with bearing 0 and long-path bearing 180,
// and a long-path sector takes it by that figure: in L160-200, not in L00.
TEST_F(SameNumbers, TheAntipodeHasOneLongBearingInBothPrograms) {
  WriteStation(MakeStationRecord("Op", "KC4AAA", "Pole", "", "North Pole", 90.0f, 0.0f));
  WritePrefixes({{"CE9", "South Pole", -90, 0}, {"ZS", "South Africa", -29, -24}, {"VK", "Australia", -25, -134}});
  std::vector<CsvRow> pole = Trvbeam({"CE9"});
  ASSERT_EQ(pole.size(), 1u);
  EXPECT_EQ(pole[0].at("path"), "antipode");
  EXPECT_EQ(pole[0].at("bearing"), "0");
  EXPECT_EQ(pole[0].at("long_bearing"), "180");

  std::vector<CsvRow> sector = Trvbeam({"L160-200"});
  ASSERT_EQ(sector.size(), 1u);
  EXPECT_EQ(sector[0].at("prefix"), "CE9");
  std::vector<ScreenGrid> pages = Pages("L160-200");
  ASSERT_FALSE(pages.empty());
  // The sector's one row, its bearing the long path's.
  std::string row = RowText(pages.front(), 5);
  EXPECT_EQ(Trimmed(row.substr(3, 10)), "CE9") << row;
  EXPECT_EQ(Trimmed(row.substr(59, 6)), sector[0].at("long_bearing")) << row;
  std::string page;

  ProgramRun north =
      RunProgram({TRVBEAM_PROGRAM, "--format", "csv", "L00"}, std::chrono::seconds(60), {.Directory = workDirectory});
  for (const CsvRow& row : ReadCsv(north.Out)) EXPECT_NE(row.at("prefix"), "CE9");
  pages = Pages("L00");
  page.clear();
  for (const ScreenGrid& grid : pages) {
    for (int row = 1; row <= 25; ++row) page += RowText(grid, row) + "\n";
  }
  EXPECT_EQ(page.find("CE9"), std::string::npos) << page;
}

}  // namespace tarvek

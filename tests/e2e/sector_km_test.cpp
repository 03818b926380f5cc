// trvmain in a real terminal with the supplied QTH.DAT and the Chicago
// station: a bearing typed at "Choose a prefix" lists the prefixes in the
// beam, by bearing, and trvmain --km gives every range in kilometres.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "model/geo/great_circle.h"
#include "model/records/prefix_file.h"
#include "model/records/record_fields.h"
#include "tests/support/program_session.h"
#include "tests/support/trvmain_screen.h"

namespace tarvek {

namespace {

const std::string Continue = ".....Press any key to continue.....";

// The supplied prefixes with the list's bearing and range from Chicago.
struct Listed {
  std::string Prefix;
  BearingAndRange Beam;
};

std::vector<Listed> SuppliedFromChicago() {
  ListStation station = PrepareListStation(FromWestLongitude(ChicagoLatitude, ChicagoWestLongitude));
  std::vector<Listed> listed;
  ReadPrefixFile(TARVEK_QTH_DAT, [&](const PrefixRecord& record, std::int64_t, std::int64_t) {
    listed.push_back({TrimTrailingBlanks(record.Prefix),
                      ListBearingAndRange(station, FromWestLongitude(record.Latitude, record.Longitude))});
    return true;
  });
  return listed;
}

int NumberIn(const std::string& text) {
  std::size_t start = text.find_first_not_of(' ');
  return start == std::string::npos ? -1 : std::stoi(text.substr(start));
}

class SectorAndKilometresTerminal : public TerminalTest<> {
 protected:
  void SetUp() override {
    TerminalTest::SetUp();
    place.PutPrefixes();
    place.PutStation();
  }

  // From the title screen to the prompt of "Choose a prefix".
  void ToPrefixPrompt(ProgramSession& tmux) {
    ReachMainMenu(tmux);
    tmux.Keys({"Down", "Down", "Enter"});
    tmux.WaitForText("Enter a prefix");
  }

  void LeaveFromMenu(ProgramSession& tmux) {
    tmux.WaitFor([](const CapturedScreen& s) { return HighlightedItem(s) != 0; });
    tmux.Keys({"Escape"});
    tmux.WaitForText("Do you wish to exit? (Y/N)");
    tmux.Type("y");
    tmux.ExpectGivenBack("status=0\n");
  }

  ProgramPlace place;
};

}  // namespace

// 270 from Chicago: every supplied prefix whose bearing is 240 to 300, in
// pages headed by the count, by bearing and then range; a refused 360 first.
TEST_F(SectorAndKilometresTerminal, ABearingListsThePrefixesInTheBeam) {
  std::vector<Listed> expected;
  for (const Listed& listed : SuppliedFromChicago()) {
    if (listed.Beam.Bearing >= 240 && listed.Beam.Bearing <= 300 && listed.Beam.Range > 0) expected.push_back(listed);
  }
  std::stable_sort(expected.begin(), expected.end(), [](const Listed& a, const Listed& b) {
    return a.Beam.Bearing != b.Beam.Bearing ? a.Beam.Bearing < b.Beam.Bearing : a.Beam.Range < b.Beam.Range;
  });
  ASSERT_GT(expected.size(), 18u) << "more than a page";

  ProgramSession tmux(place);
  tmux.Start("trvmain", {.Way = Launch::UnderBash});
  ToPrefixPrompt(tmux);
  tmux.Type("360", true);
  CapturedScreen refused = tmux.WaitForText("Bearings are 0 to 359");
  EXPECT_TRUE(refused.Contains("Enter a prefix, 4 letters maximum")) << refused.Dump();
  tmux.Type("270", true);

  const std::string count = "Bearings 240 to 300 degrees: " + std::to_string(expected.size()) + " prefixes";
  std::vector<std::string> shown;
  while (shown.size() < expected.size()) {
    CapturedScreen page = tmux.WaitFor([](const CapturedScreen& s) { return s.Contains(Continue); });
    ASSERT_EQ(page.TextAt(2, 3, static_cast<int>(count.size())), count) << page.Dump();
    for (int row = 5; row <= 22; ++row) {
      std::string prefix = page.TextAt(row, 4, 5);
      if (prefix == "     ") break;
      std::size_t i = shown.size();
      ASSERT_LT(i, expected.size()) << page.Dump();
      EXPECT_EQ(prefix.substr(0, expected[i].Prefix.size()), expected[i].Prefix) << "row " << row;
      EXPECT_EQ(NumberIn(page.TextAt(row, 60, 6)), expected[i].Beam.Bearing) << "row " << row;
      EXPECT_EQ(NumberIn(page.TextAt(row, 72, 7)), expected[i].Beam.Range) << "row " << row;
      shown.push_back(prefix);
    }
    tmux.Keys({"Space"});
    if (shown.size() < expected.size()) {
      tmux.WaitFor([&](const CapturedScreen& s) { return !s.Contains(Continue) || s.TextAt(5, 4, 5) != shown.back(); });
    }
  }
  EXPECT_EQ(shown.size(), expected.size());
  LeaveFromMenu(tmux);
}

// trvmain --km: the one-place page gives kilometres first, the listing's
// panel says kilometres and its rows give them; TARVEK_UNITS=km does the
// same. Ctrl+C leaves the listing.
TEST_F(SectorAndKilometresTerminal, KmGivesEveryRangeInKilometres) {
  std::vector<Listed> supplied = SuppliedFromChicago();
  for (bool byVariable : {false, true}) {
    SCOPED_TRACE(byVariable ? "TARVEK_UNITS=km" : "--km");
    TerminalOptions options;
    if (byVariable) options.Environment = {"TARVEK_UNITS=km"};
    ProgramSession tmux(place, options);
    tmux.Start("trvmain", {.Way = Launch::UnderBash, .Arguments = byVariable ? "" : "--km"});
    ToPrefixPrompt(tmux);
    tmux.Type("w6", true);
    CapturedScreen w6 = tmux.WaitForText("Short path");
    EXPECT_EQ(w6.TextAt(7, 1, 47), "  Short path 262 degrees   2790 km   1733 miles") << w6.Dump();
    EXPECT_EQ(NumberIn(w6.TextAt(5, 72, 7)), 2790);
    tmux.Keys({"Space"});

    tmux.WaitFor([](const CapturedScreen& s) { return HighlightedItem(s) == 1; });
    tmux.Keys({"Enter"});
    CapturedScreen panel = tmux.WaitForText("All ranges given in kilometres");
    ASSERT_TRUE(panel.Contains("All ranges given in kilometres")) << panel.Dump();
    tmux.Keys({"Space"});
    CapturedScreen page =
        tmux.WaitFor([](const CapturedScreen& s) { return s.Contains(Continue) && s.TextAt(3, 3, 6) == "Prefix"; });
    for (int row = 5; row <= 23; ++row) {
      const Listed& listed = supplied[static_cast<std::size_t>(row - 5)];
      EXPECT_EQ(NumberIn(page.TextAt(row, 72, 7)), static_cast<int>(std::floor(listed.Beam.Miles * 1.609344)))
          << listed.Prefix;
    }
    tmux.Keys({"C-c"});
    tmux.WaitForText("Hit any key to return to system");
    tmux.Type("x");
    tmux.ExpectGivenBack("status=130\n");
  }
}

}  // namespace tarvek

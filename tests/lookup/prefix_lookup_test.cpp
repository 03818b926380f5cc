#include "screens/lookup/prefix_lookup.h"

#include "runtime/windows/frame_glyphs.h"
#include "tests/support/beam_output_test.h"

namespace tarvek {

namespace {

class PrefixLookupRun : public BeamOutputTest {
 protected:
  // Runs the lookup through the engine with the text typed at the prompt,
  // then one key for each page's prompt.
  PrefixLookupState Run(const std::string& typed, std::size_t pages) {
    Type(typed + "\r");
    for (std::size_t i = 0; i < pages; ++i) Press({"x"});
    backend->Frames.clear();
    PrefixLookupState state;
    RunPrefixLookup(state);
    EXPECT_TRUE(backend->Script.empty()) << "the run waited for fewer keys";
    return state;
  }

  // Each page as it stood at its prompt holds these records (numbers from 1).
  // When nothing matched, the rows below hold the callsign answer (tested in
  // callsign_lookup_test.cpp) and are not checked here.
  void ExpectPages(const std::vector<std::vector<int>>& pages, bool callsignBelow = false) {
    std::vector<ScreenGrid> frames = PromptFrames(25);
    ASSERT_EQ(frames.size(), pages.size());
    for (std::size_t i = 0; i < frames.size(); ++i) {
      SCOPED_TRACE("page " + std::to_string(i + 1));
      EXPECT_EQ(RowText(frames[i], 1).substr(30, 18), TitleText);
      EXPECT_EQ(RowText(frames[i], 3).substr(2, 6), "Prefix");
      EXPECT_EQ(RowText(frames[i], 4), std::string(80, '-'));
      int row = 5;
      for (int record : pages[i]) ExpectScreenRow(frames[i], row++, records_[static_cast<std::size_t>(record - 1)]);
      // A run that shows one row in all has its detail below it.
      bool onePlace = pages.size() == 1 && pages[0].size() == 1;
      for (; row <= 24 && !callsignBelow; ++row) {
        if (onePlace && IsPlaceDetailRow(RowText(frames[i], row))) continue;
        EXPECT_EQ(RowText(frames[i], row), std::string(80, ' ')) << row;
      }
    }
    EXPECT_EQ(ConsoleScreen(), frames.back());
  }
};

std::vector<int> Numbers(int first, int last) {
  std::vector<int> numbers;
  for (int n = first; n <= last; ++n) numbers.push_back(n);
  return numbers;
}

}  // namespace

TEST_F(PrefixLookupRun, PromptWindowInputAndColoursOnBothDisplays) {
  WritePrefixes({{"W1", "Boston", 42.36, 71.06}});
  const FrameGlyphs& glyphs = FrameGlyphsOf(FrameStyle::DoubleTopBottom);
  for (const Display& display : Displays) {
    SCOPED_TRACE(display.Name);
    backend->Monochrome = display.Monochrome;
    const ColorPair screen = display.Pick({14, 1}, {7, 0});
    const ColorPair window = display.Pick({14, 4}, {7, 0});
    const ColorPair titleBar = display.Pick({14, 4}, {7, 0});
    backend->Frames.clear();
    Press({"w", "1", KeyEnter, "x"});
    BeamList(BeamChoice::PrefixLookup, RangeUnit::Miles);
    EXPECT_TRUE(backend->Script.empty());

    // The screen while "w1" stood typed, before Enter.
    auto typing = std::find_if(backend->Frames.begin(), backend->Frames.end(),
                               [](const ScreenGrid& frame) { return RowText(frame, 10).substr(37, 3) == "w1 "; });
    ASSERT_NE(typing, backend->Frames.end());
    const ScreenGrid& prompt = *typing;
    EXPECT_EQ(prompt.At(7, 22).Character, static_cast<std::uint8_t>(glyphs.TopLeft));
    EXPECT_EQ(prompt.At(7, 60).Character, static_cast<std::uint8_t>(glyphs.TopRight));
    EXPECT_EQ(prompt.At(11, 22).Character, static_cast<std::uint8_t>(glyphs.BottomLeft));
    EXPECT_EQ(prompt.At(11, 60).Character, static_cast<std::uint8_t>(glyphs.BottomRight));
    EXPECT_EQ(prompt.At(12, 24), (Cell{219, Attr(0, 0)}));
    EXPECT_EQ(RowText(prompt, 8).substr(24, 34), "Enter a prefix, 4 letters maximum ");
    EXPECT_EQ(prompt.At(8, 25).Attribute, AttrOf(window));
    EXPECT_EQ(RowText(prompt, 10).substr(22, 37), std::string(15, ' ') + "w1" + std::string(20, ' '));
    EXPECT_EQ(prompt.At(10, 38).Attribute, AttrOf(window));
    EXPECT_EQ(prompt.At(10, 39).Attribute, AttrOf(window));
    EXPECT_EQ(prompt.At(3, 3).Attribute, AttrOf(screen));

    // The result page: the title bar, the page's pair, the prompt in 31 on 1.
    std::vector<ScreenGrid> pages = PromptFrames(25);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(RowText(pages[0], 5).substr(3, 5), "W1   ");
    for (int row = 1; row <= 25; ++row) {
      for (int column = 1; column <= 80; ++column) {
        std::uint8_t expected = AttrOf(row == 1 ? titleBar : screen);
        if (row == 25 && column >= 22 && column <= 56) expected = Attr(31, 1);
        ASSERT_EQ(pages[0].At(row, column).Attribute, expected) << row << "," << column;
      }
    }
  }
}

// Every record whose stored prefix begins with the typed text, in file order,
// the file's last record included.
TEST_F(PrefixLookupRun, TypedTextMatchesTheBeginningOfEveryStoredPrefix) {
  WritePrefixes({{"W1", "Boston", 42.36, 71.06},
                 {"KW1", "Nowhere", 10, 10},
                 {"W1AW", "Newington", 41.7, 72.73},
                 {"w1x", "Stored in small letters", 20, 20},
                 {"W2", "New York", 40.71, 74.0},
                 {"W1Z", "Maine", 45.0, 69.0},
                 {"K1", "Last record", 30, 30}});
  struct Case {
    std::string Typed;
    std::string Prefix;  // as kept for the comparison
    std::vector<int> Rows;
  };
  for (const Case& c :
       {Case{"w1", "W1", {1, 3, 6}}, Case{"W1AW", "W1AW", {3}}, Case{"k", "K", {2, 7}}, Case{"", "", Numbers(1, 7)},
        Case{"  w2  ", "W2", {5}}, Case{"w1x", "W1X", {}}, Case{"w1awxy", "W1AWXY", {}}, Case{"ZZ", "ZZ", {}}}) {
    SCOPED_TRACE("typed \"" + c.Typed + "\"");
    PrefixLookupState state = Run(c.Typed, 1);
    EXPECT_EQ(state.Answer.Query.Typed, c.Prefix);
    EXPECT_EQ(state.Answer.RowsShown, static_cast<int>(c.Rows.size()));
    ExpectPages({c.Rows}, c.Rows.empty());
  }
}

// Pages of 18 rows; a page that fills on the last record is closed by the
// one prompt that ends the run, one that fills earlier by its own prompt and
// is followed by a page for the rest, empty when nothing more matches.
TEST_F(PrefixLookupRun, PagesOf18RowsToTheLastRecord) {
  std::vector<PrefixRecord> eighteenThenOther = NumberedPrefixes(18, "W");
  eighteenThenOther.push_back({"K1", "Not matching", 30, 30});
  struct Case {
    std::string Name;
    std::vector<PrefixRecord> Records;
    std::string Typed;
    std::vector<std::vector<int>> Pages;
  };
  for (const Case& c :
       {Case{"one record", NumberedPrefixes(1, "W"), "W", {{1}}},
        Case{"18 matches, the last record the 18th", NumberedPrefixes(18, "W"), "W", {Numbers(1, 18)}},
        Case{"18 matches, then a last record that does not match", eighteenThenOther, "W", {Numbers(1, 18), {}}},
        Case{"19 matches", NumberedPrefixes(19, "W"), "W", {Numbers(1, 18), {19}}},
        Case{"everything, 40 records",
             NumberedPrefixes(40, "W"),
             "",
             {Numbers(1, 18), Numbers(19, 36), Numbers(37, 40)}}}) {
    SCOPED_TRACE(c.Name);
    WritePrefixes(c.Records);
    Run(c.Typed, c.Pages.size());
    ExpectPages(c.Pages);
  }
}

TEST(PrefixMatching, BeginsWithOnTheStoredFiveCharacters) {
  EXPECT_TRUE(PrefixMatches("W1   ", "W1"));
  EXPECT_TRUE(PrefixMatches("W1   ", "W1 "));  // typed in quotes, blank kept
  EXPECT_TRUE(PrefixMatches("VP2VI", "VP2VI"));
  EXPECT_TRUE(PrefixMatches("VP2VI", ""));
  EXPECT_FALSE(PrefixMatches("VP2VI", "VP2VIX"));
  EXPECT_FALSE(PrefixMatches("W1   ", "W1    "));
  EXPECT_FALSE(PrefixMatches("KW1  ", "W1"));
  EXPECT_EQ(UpperCaseLetters("az09AZ-\x84{`"), "AZ09AZ-\x84{`");
}

}  // namespace tarvek

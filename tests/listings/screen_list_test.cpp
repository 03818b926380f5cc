/*
 * Runs the screen listing of stored prefixes and checks the recorded frames cell by cell. Each
 * test writes a prefix file, clears the recorded frames, runs the listing with a set number of
 * keys, then picks out the frames that stood at a prompt on row 16 (the opening panel) or row 25
 * (a page of records). Clearing has to come before the run, because the frame counts are asserted
 * for that run alone. The first two tests repeat their checks on each display, with expected
 * colours from one shared helper; the third varies the number of records to check the paging.
 */
#include "screens/listings/screen_list.h"

#include "runtime/windows/frame_glyphs.h"
#include "tests/support/beam_output_test.h"

namespace tarvek {

namespace {

using ScreenListing = BeamOutputTest;

// The pairs of the listing's screens on a display.
struct ListingPairs {
  ColorPair Screen, Window, PanelPrompt, TitleBar;
};

// Pick takes the colour pair first and the monochrome pair second. The results fill ListingPairs
// by position, so their order must follow its fields. In monochrome only PanelPrompt differs from
// 7 on 0.
ListingPairs PairsOn(const Display& display) {
  return {display.Pick({14, 1}, {7, 0}), display.Pick({0, 4}, {7, 0}), display.Pick({31, 4}, {31, 0}),
          display.Pick({14, 4}, {7, 0})};
}

}  // namespace

TEST_F(ScreenListing, PanelTextsWindowAndColoursOnBothDisplays) {
  WritePrefixes(NumberedPrefixes(1));
  const FrameGlyphs& glyphs = FrameGlyphsOf(FrameStyle::DoubleTopBottom);
  for (const Display& display : Displays) {
    SCOPED_TRACE(display.Name);
    backend->Monochrome = display.Monochrome;
    const ListingPairs pairs = PairsOn(display);
    backend->Frames.clear();
    // Two keys are needed: one for the panel's prompt and one for the prompt of the single page
    // that one record fills.
    RunChoice(BeamChoice::ScreenList, 2);
    std::vector<ScreenGrid> panels = PromptFrames(16);
    // This has to stop the test on a wrong count, since panels[0] would not exist in an empty
    // vector.
    ASSERT_EQ(panels.size(), 1u);
    const ScreenGrid& panel = panels[0];

    // The window: rows 7 to 17, columns 13 to 66, double lines top and bottom.
    EXPECT_EQ(panel.At(7, 13).Character, static_cast<std::uint8_t>(glyphs.TopLeft));
    EXPECT_EQ(panel.At(7, 40).Character, static_cast<std::uint8_t>(glyphs.Horizontal));
    EXPECT_EQ(panel.At(7, 66).Character, static_cast<std::uint8_t>(glyphs.TopRight));
    EXPECT_EQ(panel.At(12, 13).Character, static_cast<std::uint8_t>(glyphs.Vertical));
    EXPECT_EQ(panel.At(17, 13).Character, static_cast<std::uint8_t>(glyphs.BottomLeft));
    EXPECT_EQ(panel.At(17, 66).Character, static_cast<std::uint8_t>(glyphs.BottomRight));
    EXPECT_EQ(panel.At(7, 13).Attribute, AttrOf(pairs.Window));
    EXPECT_EQ(panel.At(12, 20), (Cell{' ', AttrOf(pairs.Window)}));
    // The cells just above and just left of the corner at row 7, column 13 still have the screen's
    // pair, which pins the window's edge.
    EXPECT_EQ(panel.At(6, 13), (Cell{' ', AttrOf(pairs.Screen)}));
    EXPECT_EQ(panel.At(7, 12), (Cell{' ', AttrOf(pairs.Screen)}));
    // Its shadow in black, a row below and two columns right.
    EXPECT_EQ(panel.At(18, 15), (Cell{219, Attr(0, 0)}));
    // Top row 7 plus one is row 8, and right edge 66 plus two is column 68.
    EXPECT_EQ(panel.At(8, 68), (Cell{219, Attr(0, 0)}));

    struct Note {
      int Row;
      std::string_view Text;
    };
    for (Note note : {Note{8, "All bearings are computed to...."}, Note{10, "1) The named city, or"},
                      Note{11, "2) The geographical center of the state or country"},
                      Note{13, "All bearings given are East of North"}, Note{14, "All ranges given in statute miles"},
                      Note{15, "(True north: a compass needs the declination)"}}) {
      // Screen columns count from 1 and string positions from 0, hence the column - 1 below.
      int column = CentreColumn(note.Text);
      EXPECT_EQ(RowText(panel, note.Row).substr(column - 1, note.Text.size()), note.Text);
      EXPECT_EQ(panel.At(note.Row, column).Attribute, AttrOf(pairs.Window));
    }
    EXPECT_EQ(panel.At(16, 22).Attribute, AttrOf(pairs.PanelPrompt));
    EXPECT_EQ(panel.At(16, 56).Attribute, AttrOf(pairs.PanelPrompt));

    // The title bar over the whole of row 1.
    EXPECT_EQ(RowText(panel, 1), std::string(30, ' ') + "TARVEK Version 1.0" + std::string(32, ' '));
    for (int column = 1; column <= 80; ++column) EXPECT_EQ(panel.At(1, column).Attribute, AttrOf(pairs.TitleBar));
    EXPECT_EQ(panel.At(3, 1).Attribute, AttrOf(pairs.Screen));
  }
}

TEST_F(ScreenListing, PageRowsAtTheirColumnsAndColoursOnBothDisplays) {
  // North and west are positive, so Rio de Janeiro has latitude -22.9 and longitude 43.2.
  WritePrefixes({{"G", "London", 51.5, 0.12}, {"PY1", "Rio de Janeiro", -22.9, 43.2}});
  for (const Display& display : Displays) {
    SCOPED_TRACE(display.Name);
    backend->Monochrome = display.Monochrome;
    const ListingPairs pairs = PairsOn(display);
    backend->Frames.clear();
    RunChoice(BeamChoice::ScreenList, 2);
    std::vector<ScreenGrid> pages = PromptFrames(25);
    ASSERT_EQ(pages.size(), 1u);
    const ScreenGrid& page = pages[0];

    EXPECT_EQ(RowText(page, 2), std::string(80, ' '));
    std::string headings = AtColumns({{3, "Prefix"}, {20, "QTH"}, {60, "Bearing"}, {72, "Range"}});
    EXPECT_EQ(RowText(page, 3), headings + std::string(80 - headings.size(), ' '));
    EXPECT_EQ(RowText(page, 4), std::string(80, '-'));
    // The place fills 45 characters, columns 15 to 59, so the bearing starts at 60 whatever the
    // name's length. The range text ends at column 77, and three blanks complete the 80.
    EXPECT_EQ(RowText(page, 5),
              AtColumns({{4, "G    "}, {15, "London" + std::string(39, ' ')}, {60, " 48 "}, {72, " 3954 "}}) +
                  std::string(3, ' '));
    EXPECT_EQ(RowText(page, 6),
              AtColumns({{4, "PY1  "}, {15, "Rio de Janeiro" + std::string(31, ' ')}, {60, " 138 "}, {72, " 5310 "}}) +
                  std::string(3, ' '));
    for (int row = 7; row <= 24; ++row) EXPECT_EQ(RowText(page, row), std::string(80, ' ')) << row;
    EXPECT_EQ(RowText(page, 25), std::string(21, ' ') + std::string(ContinueText) + std::string(24, ' '));

    // Every cell in the page's pair but the title bar and the prompt, which
    // is blinking white on blue on both displays.
    for (int row = 1; row <= 25; ++row) {
      for (int column = 1; column <= 80; ++column) {
        std::uint8_t expected = AttrOf(row == 1 ? pairs.TitleBar : pairs.Screen);
        if (row == 25 && column >= 22 && column <= 56) expected = Attr(31, 1);
        // ASSERT ends the test at the first wrong cell instead of reporting up to 2000 of them.
        ASSERT_EQ(page.At(row, column).Attribute, expected) << row << "," << column;
      }
    }
  }
}

// Every record is shown, the last one too; a page that fills on the last
// record is closed by the one prompt that ends the list.
TEST_F(ScreenListing, PagesOf19HoldEveryRecordToTheLast) {
  struct Case {
    int Records;
    std::vector<std::pair<int, int>> Pages;  // first and last record of each page
  };
  // The counts sit around the page limit: 19 records must not open a second page, 20 put one
  // record on it, and 40 split into 19, 19 and 2.
  for (const Case& c : {Case{1, {{1, 1}}}, Case{2, {{1, 2}}}, Case{19, {{1, 19}}}, Case{20, {{1, 19}, {20, 20}}},
                        Case{40, {{1, 19}, {20, 38}, {39, 40}}}}) {
    SCOPED_TRACE(c.Records);
    WritePrefixes(NumberedPrefixes(c.Records));
    backend->Frames.clear();
    // One key goes to the panel and one to each page, so 40 records take four.
    RunChoice(BeamChoice::ScreenList, 1 + static_cast<int>(c.Pages.size()));
    ASSERT_EQ(PromptFrames(16).size(), 1u);
    std::vector<ScreenGrid> pages = PromptFrames(25);
    ASSERT_EQ(pages.size(), c.Pages.size());
    for (std::size_t i = 0; i < pages.size(); ++i) {
      SCOPED_TRACE("page " + std::to_string(i + 1));
      EXPECT_EQ(RowText(pages[i], 1).substr(30, 18), TitleText);
      EXPECT_EQ(RowText(pages[i], 4), std::string(80, '-'));
      int row = 5;
      // Record numbers start at 1 and records_ at 0. A full page uses rows 5 to 23, so row 24 is
      // left for the blank check below.
      for (int record = c.Pages[i].first; record <= c.Pages[i].second; ++record, ++row) {
        ExpectScreenRow(pages[i], row, records_[static_cast<std::size_t>(record - 1)]);
      }
      for (; row <= 24; ++row) EXPECT_EQ(RowText(pages[i], row), std::string(80, ' ')) << row;
    }
    // Nothing is drawn after the last prompt: the menu takes over from it.
    EXPECT_EQ(ConsoleScreen(), pages.back());
  }
}

}  // namespace tarvek

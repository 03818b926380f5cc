// The closing notice: its lines, window and colours, its pause, and the
// texts that name the maker.
#include "closing_notice.h"

#include <array>

#include "frame_glyphs.h"
#include "main_test.h"
#include "maker_texts.h"

namespace {

using Notice = MainProgramTest;

// Entry i is the notice's line i + 1. The first six stand on the bare screen, the rest in the
// window; the empty entries keep their places because the tests work out each line's row from its
// index.
const std::array<std::string_view, 18> NoticeLines = {
    TitleText,
    MakerLines[0],
    MakerLines[1],
    MakerLines[2],
    MakerLines[3],
    MakerLines[4],
    "",
    "",
    "However, if you feel that this program has been",
    "useful to you and maybe helped you snag that rare",
    "",
    "appreciated. Please send contributions to:",
    ContributionLines[0],
    ContributionLines[1],
    ContributionLines[2],
    "Any contributors will be notified of upgrades to",
    "this program or any new ham radio programs which",
    "I develop in the future. Thank you for your support."};

}  // namespace

TEST_F(Notice, LinesWindowAndColoursOnBothDisplays) {
  const FrameGlyphs& glyphs = FrameGlyphsOf(FrameStyle::DoubleLine);
  // A plain char may be signed, so a glyph above 127 could come out negative without the cast.
  auto glyph = [](char c) { return static_cast<std::uint8_t>(c); };
  for (const Display& display : Displays) {
    SCOPED_TRACE(display.Name);
    UseDisplay(display);
    // Taken after the display is set up, so that only the notice's own time is measured.
    std::int64_t start = backend->Now;
    ClosingNotice();
    // With no key it stays for its two seconds and sounds nothing.
    EXPECT_GE(backend->Now - start, 2000);
    EXPECT_LT(backend->Now - start, 2100);
    EXPECT_TRUE(speaker->Sounds.empty());

    const std::uint8_t screen = SchemeAttr(SchemeElement::NoticeScreen, display);
    const std::uint8_t window = SchemeAttr(SchemeElement::NoticeWindow, display);
    // These four rows and columns are written out, so they hold the layout even if CentreColumn,
    // which the loop below relies on, should change.
    EXPECT_EQ(TextAt(3, 31, 18), "TARVEK Version 1.0");
    EXPECT_EQ(TextAt(13, 16, 47), NoticeLines[8]);
    EXPECT_EQ(TextAt(16, 19, 42), NoticeLines[11]);
    EXPECT_EQ(TextAt(22, 14, 52), NoticeLines[17]);
    for (int line = 1; line <= 18; ++line) {
      std::string_view text = NoticeLines[static_cast<std::size_t>(line - 1)];
      // Blank lines have no text to find; their rows, 11, 12 and 15, are checked after the loop.
      if (text.empty()) continue;
      int row = line <= 6 ? line + 2 : line + 4;
      int column = CentreColumn(text);
      EXPECT_EQ(TextAt(row, column, text.size()), text) << "line " << line;
      EXPECT_EQ(At(row, column).Attribute, line <= 6 ? screen : window) << "line " << line;
    }
    for (int row : {11, 12, 15}) EXPECT_EQ(TextAt(row, 12, 57), std::string(57, ' ')) << row;
    for (int row : {1, 2, 9, 24, 25}) EXPECT_EQ(Row(row), std::string(ScreenColumns, ' ')) << row;
    EXPECT_EQ(At(1, 1).Attribute, screen);
    EXPECT_EQ(At(25, 80).Attribute, screen);

    // The window, 10 to 23 by 11 to 69 in double lines: no prompt in its
    // bottom border and no shadow beside it.
    EXPECT_EQ(At(10, 11), (Cell{glyph(glyphs.TopLeft), window}));
    EXPECT_EQ(At(10, 69), (Cell{glyph(glyphs.TopRight), window}));
    EXPECT_EQ(At(16, 11), (Cell{glyph(glyphs.Vertical), window}));
    EXPECT_EQ(At(16, 69), (Cell{glyph(glyphs.Vertical), window}));
    EXPECT_EQ(At(23, 11), (Cell{glyph(glyphs.BottomLeft), window}));
    EXPECT_EQ(At(23, 69), (Cell{glyph(glyphs.BottomRight), window}));
    EXPECT_EQ(TextAt(23, 12, 57), std::string(57, glyphs.Horizontal));
    // The cells lie left, right and below the frame. The attribute counts as well as the blank,
    // since a shadow may only recolour a cell.
    for (Cell outside : {At(11, 10), At(11, 70), At(11, 71), At(23, 71), At(24, 13)}) {
      EXPECT_EQ(outside, (Cell{' ', screen}));
    }
  }
}

// The key comes 300 ms into the pause, so ending before 400 shows that it cut the two seconds
// short. ReadKey must still find it afterwards: the notice may notice a key but not consume it.
TEST_F(Notice, AKeyEndsThePauseAndStaysInTheBuffer) {
  Pause(300);
  Press({"k"});
  std::int64_t start = backend->Now;
  ClosingNotice();
  EXPECT_LT(backend->Now - start, 400);
  EXPECT_EQ(ReadKey(), "k");
}

TEST_F(Notice, MakerTextsFitTheirRowsAndNameTheProject) {
  std::string maker, contributions;
  for (std::string_view line : MakerLines) {
    EXPECT_FALSE(line.empty());
    EXPECT_LE(line.size(), 21u) << line;
    // Joined by spaces, so that a phrase broken over two lines is still found below.
    maker += std::string(line) + " ";
  }
  for (std::string_view line : ContributionLines) {
    EXPECT_FALSE(line.empty());
    EXPECT_LE(line.size(), 22u) << line;
    contributions += std::string(line) + " ";
  }
  // The maker is the project itself, and both texts send the reader to README.DOC.
  for (const std::string& text : {maker, contributions}) {
    EXPECT_NE(text.find("TARVEK project"), std::string::npos) << text;
    EXPECT_NE(text.find("README.DOC"), std::string::npos) << text;
  }
}

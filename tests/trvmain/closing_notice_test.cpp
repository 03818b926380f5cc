// The closing notice: its lines, window and colours, its pause, and the
// texts that name the maker.
#include "programs/trvmain/closing_notice.h"

#include <array>
#include <cctype>

#include "runtime/theme/maker_texts.h"
#include "runtime/windows/frame_glyphs.h"
#include "tests/trvmain/main_test.h"

namespace tarvek {

namespace {

using Notice = MainProgramTest;

const std::array<std::string_view, 18> NoticeLines = {TitleText,
                                                      MakerLines[0],
                                                      MakerLines[1],
                                                      MakerLines[2],
                                                      MakerLines[3],
                                                      MakerLines[4],
                                                      "TARVEK is free software: you may use, copy, and",
                                                      "pass it on to other radio amateurs as you like.",
                                                      "However, if you feel that this program has been",
                                                      "useful to you and maybe helped you snag that rare",
                                                      "DX station, a contribution of any kind will be",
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
  auto glyph = [](char c) { return static_cast<std::uint8_t>(c); };
  for (const Display& display : Displays) {
    SCOPED_TRACE(display.Name);
    UseDisplay(display);
    std::int64_t start = backend->Now;
    ClosingNotice();
    // With no key it stays for its two seconds and sounds nothing.
    EXPECT_GE(backend->Now - start, 2000);
    EXPECT_LT(backend->Now - start, 2100);
    EXPECT_TRUE(speaker->Sounds.empty());

    const std::uint8_t screen = SchemeAttr(SchemeElement::NoticeScreen, display);
    const std::uint8_t window = SchemeAttr(SchemeElement::NoticeWindow, display);
    EXPECT_EQ(TextAt(3, 31, 18), "TARVEK Version 1.0");
    EXPECT_EQ(TextAt(11, 16, 47), NoticeLines[6]);
    EXPECT_EQ(TextAt(13, 16, 47), NoticeLines[8]);
    EXPECT_EQ(TextAt(16, 19, 42), NoticeLines[11]);
    EXPECT_EQ(TextAt(22, 14, 52), NoticeLines[17]);
    for (int line = 1; line <= 18; ++line) {
      std::string_view text = NoticeLines[static_cast<std::size_t>(line - 1)];
      int row = line <= 6 ? line + 2 : line + 4;
      int column = CentreColumn(text);
      EXPECT_EQ(TextAt(row, column, text.size()), text) << "line " << line;
      EXPECT_EQ(At(row, column).Attribute, line <= 6 ? screen : window) << "line " << line;
    }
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
    for (Cell outside : {At(11, 10), At(11, 70), At(11, 71), At(23, 71), At(24, 13)}) {
      EXPECT_EQ(outside, (Cell{' ', screen}));
    }
  }
}

TEST_F(Notice, TheWindowReadsAsWholeSentences) {
  ClosingNotice();
  // Rows 11 to 22 as one text, each row's words joined by a blank.
  std::string text;
  for (int row = 11; row <= 22; ++row) {
    std::string line = Row(row).substr(11, 57);
    std::size_t first = line.find_first_not_of(' ');
    ASSERT_NE(first, std::string::npos) << "row " << row << " is empty";
    line = line.substr(first, line.find_last_not_of(' ') - first + 1);
    text += (text.empty() ? "" : " ") + line;
  }
  // Line 7 is 47 characters from column 16, as the table gives it.
  const std::string inside = Row(11).substr(11, 57);  // columns 12 to 68, within the frame
  EXPECT_EQ(inside.find_first_not_of(' '), 4u);
  EXPECT_EQ(inside.find_last_not_of(' '), 4u + 46u);
  // Every sentence starts with a capital after the one before has ended, and
  // the text ends with a full stop.
  ASSERT_FALSE(text.empty());
  EXPECT_TRUE(std::isupper(static_cast<unsigned char>(text[0]))) << text;
  EXPECT_EQ(text.back(), '.') << text;
  for (std::size_t at = text.find(". "); at != std::string::npos; at = text.find(". ", at + 1)) {
    EXPECT_TRUE(std::isupper(static_cast<unsigned char>(text[at + 2]))) << text.substr(at);
  }
  // The request reads on from line 10 to line 12, and the address lines
  // follow "Please send contributions to:" within the same sentence.
  std::size_t rare = text.find("snag that rare ");
  std::size_t appreciated = text.find(" appreciated. ");
  ASSERT_NE(rare, std::string::npos) << text;
  ASSERT_NE(appreciated, std::string::npos) << text;
  std::string between = text.substr(rare + 15, appreciated - rare - 15);
  EXPECT_EQ(between.find('.'), std::string::npos) << "no sentence ends before \"appreciated\": " << between;
  std::size_t to = text.find("contributions to: ");
  std::size_t after = text.find(" Any contributors");
  ASSERT_NE(to, std::string::npos) << text;
  ASSERT_NE(after, std::string::npos) << text;
  std::string address = text.substr(to + 18, after - to - 18);
  EXPECT_TRUE(std::islower(static_cast<unsigned char>(address[0]))) << "the sentence goes on: " << address;
  EXPECT_EQ(address.back(), '.') << address;
  EXPECT_EQ(address.find(". "), std::string::npos) << "one sentence: " << address;
}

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

}  // namespace tarvek

/*
 * Checks the exact bytes RenderFrame sends, along with the glyph table and the choices made from
 * the terminal's name and environment. RendererState remembers what the terminal shows between
 * calls, so the order of frames matters. Most renderer tests draw a blank grid first to use up the
 * clearing frame, then change a few cells and compare the whole output, which also proves that
 * nothing needless is sent.
 */
#include "system/terminal/terminal_renderer.h"

#include <gtest/gtest.h>

#include "model/records/cp437.h"
#include "system/terminal/terminal_backend.h"

namespace tarvek {

namespace {

// Attribute 0x07 is light grey on black; cells later written with the same attribute therefore
// need no colour sequence in the expected output.
ScreenGrid Blank() {
  ScreenGrid grid;
  grid.Cells.fill(Cell{' ', 0x07});
  return grid;
}

}  // namespace

TEST(Glyphs, EveryPcCharacterHasOneGlyphAndTheTableRoundTrips) {
  // Starts at 1 because byte 0 is drawn as a space, the glyph of byte 32, and one glyph cannot
  // lead back to two bytes. For the others the round trip also shows that no two share a glyph.
  for (int c = 1; c < 256; ++c) {
    std::string_view utf8 = PcGlyphUtf8(static_cast<std::uint8_t>(c));
    ASSERT_FALSE(utf8.empty());
    EXPECT_GE(static_cast<unsigned char>(utf8[0]), 0x20) << "byte " << c << " leaks a control character";
    EXPECT_EQ(PcCharacterFor(PcGlyph(static_cast<std::uint8_t>(c))), c) << c;
  }
  EXPECT_EQ(PcGlyphUtf8(0), " ");
  EXPECT_EQ(PcGlyphUtf8(201), "\xe2\x95\x94");  // double top left corner
  EXPECT_EQ(PcGlyphUtf8(24), "\xe2\x86\x91");   // up arrow
  EXPECT_EQ(PcGlyphUtf8(219), "\xe2\x96\x88");  // full block
  EXPECT_EQ(PcGlyphUtf8(127), "\xe2\x8c\x82");  // house
}

TEST(Renderer, FirstFrameClearsThenOnlyChangesAreSent) {
  RendererState state;
  ScreenGrid grid = Blank();
  std::string first = RenderFrame(grid, {}, state, ColorMode::Palette16);
  EXPECT_NE(first.find("\x1b[2J"), std::string::npos);
  // The same grid again sends nothing, which shows that the state took in the first frame.
  EXPECT_EQ(RenderFrame(grid, {}, state, ColorMode::Palette16), "");
  grid.At(3, 10) = Cell{'A', 0x07};
  EXPECT_EQ(RenderFrame(grid, {}, state, ColorMode::Palette16), "\x1b[3;10HA");
  grid.At(3, 11) = Cell{'B', 0x07};
  grid.At(3, 13) = Cell{'C', 0x07};
  // B follows the last write; one unchanged blank is cheaper rewritten than skipped.
  EXPECT_EQ(RenderFrame(grid, {}, state, ColorMode::Palette16), "B C");
}

// PC and ANSI numbers swap the red and blue bits: PC blue 1 is ANSI 4, and PC brown 6 is ANSI 3.
// Bright yellow 14 is 8 + 6, so it becomes 90 + 3 = 93, and a blue background becomes 44.
TEST(Renderer, PcColoursMapOntoAnsiNumbers) {
  RendererState state;
  ScreenGrid grid = Blank();
  RenderFrame(grid, {}, state, ColorMode::Palette16);
  // After the clearing first frame the cursor stands in the top left cell.
  grid.At(1, 1) = Cell{'x', MakeAttribute(14, 1)};  // yellow on blue
  EXPECT_EQ(RenderFrame(grid, {}, state, ColorMode::Palette16), "\x1b[93;44mx");
  grid.At(1, 2) = Cell{'y', MakeAttribute(4, 6)};  // red on brown
  EXPECT_EQ(RenderFrame(grid, {}, state, ColorMode::Palette16), "\x1b[31;43my");
  // 31 is white 15 plus 16 for blinking. The background is still brown, so only blink and
  // foreground are sent.
  grid.At(1, 3) = Cell{'z', MakeAttribute(31, 6)};  // blinking white on brown
  EXPECT_EQ(RenderFrame(grid, {}, state, ColorMode::Palette16), "\x1b[5;97mz");
  // Only the blinking ends, so 25 goes out alone, without a reset that would force both colours to
  // be sent again.
  grid.At(1, 4) = Cell{'w', MakeAttribute(15, 6)};
  EXPECT_EQ(RenderFrame(grid, {}, state, ColorMode::Palette16), "\x1b[25mw");
}

TEST(Renderer, TrueColourUsesTheExactPalette) {
  RendererState state;
  ScreenGrid grid = Blank();
  RenderFrame(grid, {}, state, ColorMode::TrueColor);
  grid.At(1, 1) = Cell{'x', MakeAttribute(6, 1)};
  // Brown is 170, 85, 0, with green at half strength; sending the numbers themselves keeps a
  // terminal's own palette from changing it.
  EXPECT_EQ(RenderFrame(grid, {}, state, ColorMode::TrueColor), "\x1b[38;2;170;85;0;48;2;0;0;170mx");
}

TEST(Renderer, MonochromeShowsABackgroundOnlyInReverse) {
  RendererState state;
  ScreenGrid grid = Blank();
  RenderFrame(grid, {}, state, ColorMode::Monochrome);
  grid.At(1, 1) = Cell{'h', MakeAttribute(16, 15)};  // blinking black on light grey
  grid.At(1, 2) = Cell{'n', MakeAttribute(14, 1)};   // bright, background shows black
  grid.At(1, 3) = Cell{'u', MakeAttribute(1, 0)};    // underline
  grid.At(1, 4) = Cell{'i', MakeAttribute(0, 0)};    // invisible
  // Each change of style here begins with 0, so nothing carries over from the cell before. The
  // invisible cell goes out as a blank, and its letter never reaches the terminal.
  std::string frame = RenderFrame(grid, {}, state, ColorMode::Monochrome);
  EXPECT_EQ(frame, "\x1b[0;5;7mh\x1b[0;1mn\x1b[0;4mu\x1b[0m ");
}

// Sent raw, byte 7 would ring the bell and byte 27 would begin an escape sequence. The move leaves
// out column 1, which is the default.
TEST(Renderer, ControlBytesAreDrawnAsGlyphs) {
  RendererState state;
  ScreenGrid grid = Blank();
  RenderFrame(grid, {}, state, ColorMode::Palette16);
  grid.At(2, 1) = Cell{7, 0x07};
  grid.At(2, 2) = Cell{27, 0x07};
  std::string frame = RenderFrame(grid, {}, state, ColorMode::Palette16);
  EXPECT_EQ(frame, "\x1b[2H\xe2\x80\xa2\xe2\x86\x90");
}

TEST(Renderer, CursorIsShownAtItsCellOnlyWhenVisible) {
  RendererState state;
  ScreenGrid grid = Blank();
  RenderFrame(grid, {}, state, ColorMode::Palette16);
  // The cursor is moved before it is shown. Repeating the same state sends nothing, and hiding it
  // needs no move.
  EXPECT_EQ(RenderFrame(grid, {true, 10, 38}, state, ColorMode::Palette16), "\x1b[10;38H\x1b[?25h");
  EXPECT_EQ(RenderFrame(grid, {true, 10, 38}, state, ColorMode::Palette16), "");
  EXPECT_EQ(RenderFrame(grid, {false, 10, 38}, state, ColorMode::Palette16), "\x1b[?25l");
}

// After a write in column 80 terminals differ on whether the cursor waits at the edge or wraps.
// The next cell, 6,1, therefore gets a move of its own although it follows directly.
TEST(Renderer, LastColumnInvalidatesTheCursorPosition) {
  RendererState state;
  ScreenGrid grid = Blank();
  RenderFrame(grid, {}, state, ColorMode::Palette16);
  grid.At(5, 80) = Cell{'a', 0x07};
  grid.At(6, 1) = Cell{'b', 0x07};
  EXPECT_EQ(RenderFrame(grid, {}, state, ColorMode::Palette16), "\x1b[5;80Ha\x1b[6Hb");
}

// The name must match as a whole, as "dumb-emacs-ansi" shows, and an empty, unknown or null name
// is accepted.
TEST(CursorAddressing, OnlyTypesWithoutItAreRefused) {
  for (const char* term : {"dumb", "unknown", "lpr", "glasstty"}) EXPECT_FALSE(TerminalAddressesCursor(term)) << term;
  for (const char* term :
       {"xterm-256color", "tmux-256color", "screen", "linux", "vt100", "dumb-emacs-ansi", "", "xyzzy"})
    EXPECT_TRUE(TerminalAddressesCursor(term)) << term;
  EXPECT_TRUE(TerminalAddressesCursor(nullptr));
}

// A non-empty first argument forces monochrome even on a colour terminal, while an empty one
// counts as not set. With no terminal name the answer is monochrome too, and "truecolor" as the
// third argument raises the palette to true colour.
TEST(ColorModeDetection, FromTheEnvironment) {
  EXPECT_EQ(DetectColorMode("1", "xterm-256color", nullptr), ColorMode::Monochrome);
  EXPECT_EQ(DetectColorMode("", "xterm-256color", nullptr), ColorMode::Palette16);
  EXPECT_EQ(DetectColorMode(nullptr, "dumb", nullptr), ColorMode::Monochrome);
  EXPECT_EQ(DetectColorMode(nullptr, "vt100", nullptr), ColorMode::Monochrome);
  EXPECT_EQ(DetectColorMode(nullptr, "xterm-mono", nullptr), ColorMode::Monochrome);
  EXPECT_EQ(DetectColorMode(nullptr, nullptr, nullptr), ColorMode::Monochrome);
  EXPECT_EQ(DetectColorMode(nullptr, "linux", nullptr), ColorMode::Palette16);
  EXPECT_EQ(DetectColorMode(nullptr, "tmux-256color", "truecolor"), ColorMode::TrueColor);
}

// After 'a' in column 5 the cursor stands in 6, so 14 forward reaches 20; after 'b' it stands in
// 21, and 58 forward reaches 79. ESC[14C takes five bytes where ESC[3;20H takes seven.
TEST(Renderer, MovesAlongARowForwardWhenThatIsShorter) {
  RendererState state;
  ScreenGrid grid = Blank();
  RenderFrame(grid, {}, state, ColorMode::Palette16);
  grid.At(3, 5) = Cell{'a', 0x07};
  grid.At(3, 20) = Cell{'b', 0x07};
  grid.At(3, 79) = Cell{'c', 0x07};
  EXPECT_EQ(RenderFrame(grid, {}, state, ColorMode::Palette16), "\x1b[3;5Ha\x1b[14Cb\x1b[58Cc");
}

}  // namespace tarvek

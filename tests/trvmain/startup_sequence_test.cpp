// The start of trvmain: the station-file check and the hand-over to
// trvsetup, the title screen, the pause, the start tone and the key wait.
#include "programs/trvmain/startup_sequence.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <limits>

#include "runtime/theme/maker_texts.h"
#include "runtime/windows/frame_glyphs.h"
#include "tests/trvmain/main_test.h"

namespace tarvek {

namespace {

using Startup = MainProgramTest;

const std::array<std::string_view, 18> IntroLines = {TitleText,
                                                     MakerLines[0],
                                                     MakerLines[1],
                                                     MakerLines[2],
                                                     MakerLines[3],
                                                     MakerLines[4],
                                                     "This is the initial release of TARVEK. This version",
                                                     "gives you three options from the Main Menu. The first",
                                                     "option will print the entire beam heading list to the",
                                                     "screen, one screen at a time. The second option will",
                                                     "give you a hard copy print out of the beam heading list.",
                                                     "The third option allows you to input a prefix and it will",
                                                     "then print the beam heading for that prefix to the screen.",
                                                     "I am continuing the development of TARVEK and many ",
                                                     "enhancements are planned. If you have found this program to ",
                                                     "be useful I believe you will be pleased with what is yet to ",
                                                     "come. Please see the file README.DOC for more information.",
                                                     ContinueText};

// The screen row of an introduction line.
int IntroRow(int line) {
  if (line <= 6) return line + 2;
  return line == 18 ? 23 : line + 4;
}

// The fifteen tones of the start tone together, in milliseconds.
constexpr double StartToneMs = 9.75 / 18.2 * 1000;

}  // namespace

// 97 and 98 bytes lie on either side of one whole record, so a cut-short record counts as none.
// 196 bytes shows that bytes after record 1 do not stop the title screen.
TEST_F(Startup, TheRecordCountDecidesBetweenTrvsetupAndTheTitleScreen) {
  struct Case {
    const char* What;
    int Length;  // -1: no station file at all
    bool HandsOver;
  };
  for (Case c : {Case{"no file", -1, true}, Case{"empty file", 0, true}, Case{"97 bytes", 97, true},
                 Case{"98 bytes", 98, false}, Case{"196 bytes", 196, false}}) {
    SCOPED_TRACE(c.What);
    RestartConsole();  // a hand-over lets the speaker go: each case gets its own
    std::filesystem::remove(StationFileName);
    // A length of 0 still makes a file, an empty one, which keeps that case apart from the missing
    // file.
    if (c.Length >= 0) WriteStation(static_cast<std::size_t>(c.Length));
    // Taken before the run, so that the comparison afterwards would show a station file the
    // start-up had changed.
    std::string before = ReadFile(StationFileName);
    Press({"x"});
    // The x answers the hand-over message or the title screen. Only the title screen goes on to
    // the menu, which needs Esc and y to end; in a hand-over case these two would stay in the
    // script and fail the check that it is empty.
    if (!c.HandsOver) Press({KeyEscape, "y"});

    EXPECT_EQ(RunBody([] { StartupSequence(RangeUnit::Miles); }).Status, 0);
    EXPECT_TRUE(backend->Script.empty()) << "every key taken, no more waited for";
    // A missing file is created empty; an existing one is left as it was.
    EXPECT_TRUE(std::filesystem::exists(StationFileName));
    EXPECT_EQ(ReadFile(StationFileName), before);
    if (c.HandsOver) {
      // RestartConsole gave this case a new backend, so the list holds this run's hand-over alone.
      ASSERT_EQ(backend->ExecutedPrograms.size(), 1u);
      EXPECT_EQ(backend->ExecutedPrograms[0], (workDirectory / "trvsetup").string());
    } else {
      EXPECT_TRUE(backend->ExecutedPrograms.empty());
      EXPECT_EQ(speaker->Sounds.size(), 15u);
    }
  }
}

TEST_F(Startup, HandOverScreenShowsTwoMessagesInTheInitialColours) {
  for (const Display& display : Displays) {
    SCOPED_TRACE(display.Name);
    RestartConsole();
    // Must follow RestartConsole, which replaces the backend: a display set earlier would be lost
    // with the old one.
    UseDisplay(display);
    std::filesystem::remove(StationFileName);
    Press({KeyUp});  // any key will do, an extended one too
    EXPECT_EQ(RunBody([] { StartupSequence(RangeUnit::Miles); }).Status, 0);
    ASSERT_EQ(backend->ExecutedPrograms.size(), 1u);
    // The screen as trvsetup takes it over.
    for (int row = 1; row <= ScreenRows; ++row) {
      std::string expected;
      if (row == 5) expected = std::string(15, ' ') + "The Configuration file for TARVEK does not exist";
      if (row == 6) expected = std::string(20, ' ') + "Press any key to create the file now.";
      // Padding to the full width makes each comparison cover the whole row, so stray text beside
      // the messages or on another row fails too.
      expected.resize(ScreenColumns, ' ');
      EXPECT_EQ(Row(row), expected) << "row " << row;
      // The same literal pair is expected on both displays, not one from the colour scheme. ASSERT
      // stops at the first wrong cell instead of reporting up to 2000 of them.
      for (int column = 1; column <= ScreenColumns; ++column) ASSERT_EQ(At(row, column).Attribute, Attr(7, 0));
    }
  }
}

// The file holds one whole record here, so the record count alone would lead to the title screen;
// the position has to be what causes the hand-over. Each case spoils one coordinate and leaves the
// other usable, so latitude and longitude are each shown to be checked.
TEST_F(Startup, StationFileWithoutAPositionHandsOverWithANoticeThatSaysWhy) {
  struct Case {
    const char* what;
    double latitude, longitude;
  };
  // NaN compares false with every number, so a check that merely asks whether a value is below -90
  // or above 90 would let it through. The values 91 and -181 lie one degree outside the ranges.
  const double NaN = std::numeric_limits<double>::quiet_NaN();
  for (Case c :
       {Case{"latitude NaN", NaN, 87.82}, Case{"longitude infinite", 41.93, std::numeric_limits<double>::infinity()},
        Case{"latitude 91", 91, 87.82}, Case{"longitude -181", 41.93, -181}}) {
    SCOPED_TRACE(c.what);
    RestartConsole();
    StationRecord station = MakeStationRecord("Op", "W9XYZ", "Chicago", "IL", "USA", 0, 0);
    // The coordinates are set on the finished record, so the values encoded are the case's own and
    // not something MakeStationRecord made of them.
    station.Latitude = c.latitude;
    station.Longitude = c.longitude;
    StationRecordBytes bytes = EncodeStationRecord(station);
    WriteFile(StationFileName, std::string(bytes.begin(), bytes.end()));
    Press({"x"});
    EXPECT_EQ(RunBody([] { StartupSequence(RangeUnit::Miles); }).Status, 0);
    EXPECT_TRUE(backend->Script.empty());
    ASSERT_EQ(backend->ExecutedPrograms.size(), 1u) << "trvsetup, not the title screen";
    EXPECT_EQ(backend->ExecutedPrograms[0], (workDirectory / "trvsetup").string());
    for (int row = 1; row <= ScreenRows; ++row) {
      std::string expected;
      if (row == 5) expected = std::string(10, ' ') + "The Configuration file for TARVEK holds no valid position";
      if (row == 6) expected = std::string(18, ' ') + "Press any key to enter your station again.";
      expected.resize(ScreenColumns, ' ');
      EXPECT_EQ(Row(row), expected) << "row " << row;
    }
    EXPECT_EQ(ReadFile(StationFileName), std::string(bytes.begin(), bytes.end())) << "left for trvsetup to rewrite";
  }
}

// No station file is written, so the start-up takes the hand-over path and then finds the program
// that SetUp put there gone.
TEST_F(Startup, MissingTrvsetupEndsInFileNotFound) {
  std::filesystem::remove("trvsetup");
  Press({"x", "x"});  // the hand-over, then the report's key
  EXPECT_EQ(RunBody([] { StartupSequence(RangeUnit::Miles); }).Status, 1);
  EXPECT_TRUE(backend->Script.empty());
  bool reported = false;
  for (int row = 1; row <= ScreenRows; ++row) {
    // The report may stand on any row but must begin in column 1. The |= keeps a match from an
    // earlier row when later rows do not match.
    reported |= Row(row).starts_with("File not found in module TRVTEST at address RunProgram TRVSETUP");
  }
  EXPECT_TRUE(reported);
}

TEST_F(Startup, TitleScreenLinesWindowToneAndColoursOnBothDisplays) {
  WriteStation();
  const FrameGlyphs& glyphs = FrameGlyphsOf(FrameStyle::DoubleLine);
  auto glyph = [](char c) { return static_cast<std::uint8_t>(c); };
  for (const Display& display : Displays) {
    SCOPED_TRACE(display.Name);
    // Also clears the frames and sounds of the previous display; without that, the count of 15
    // tones would fail on the second pass.
    UseDisplay(display);
    // No key until the tone is over: the whole pause, the prompt, the tone, the key wait.
    Pause(3000);
    Press({"x", KeyEscape, "y"});
    ASSERT_EQ(RunBody([] { StartupSequence(RangeUnit::Miles); }).Status, 0);
    EXPECT_TRUE(backend->Script.empty());

    int prompt =
        LastFrameWhere([](const ScreenGrid& f) { return TextOf(f, 23, 22, ContinueText.size()) == ContinueText; });
    // At least 1, because a frame from the pause, with the border still whole, has to come before
    // the prompt's frame.
    ASSERT_GE(prompt, 1);
    // Taken from the kept frames because the run goes on to the menu, which replaces the title on
    // the console's own screen.
    const ScreenGrid& title = Frame(prompt);
    const std::uint8_t screen = SchemeAttr(SchemeElement::TitleScreen, display);
    const std::uint8_t window = SchemeAttr(SchemeElement::TitleWindow, display);

    // The lines the screen is known by, then every line at its centred column.
    EXPECT_EQ(TextOf(title, 3, 31, 18), "TARVEK Version 1.0");
    EXPECT_EQ(TextOf(title, 11, 14, IntroLines[6].size()), IntroLines[6]);
    EXPECT_EQ(TextOf(title, 19, 10, IntroLines[14].size()), IntroLines[14]);
    EXPECT_EQ(TextOf(title, 23, 22, ContinueText.size()), ContinueText);
    for (int line = 1; line <= 18; ++line) {
      std::string_view text = IntroLines[static_cast<std::size_t>(line - 1)];
      int row = IntroRow(line);
      int column = CentreColumn(text);
      EXPECT_EQ(TextOf(title, row, column, text.size()), text) << "line " << line;
      // The prompt has its own colours although it lies in the window's border. First and last
      // characters are both checked, so a colour that stops short of the text's end is noticed.
      std::uint8_t want = line <= 6 ? screen : line <= 17 ? window : SchemeAttr(SchemeElement::TitlePrompt, display);
      EXPECT_EQ(title.At(row, column).Attribute, want) << "line " << line;
      EXPECT_EQ(title.At(row, column + static_cast<int>(text.size()) - 1).Attribute, want) << "line " << line;
    }
    for (int row : {1, 2, 9, 24, 25}) EXPECT_EQ(RowText(title, row), std::string(ScreenColumns, ' ')) << row;
    for (int row : {1, 3, 9, 24, 25}) EXPECT_EQ(title.At(row, 1).Attribute, screen) << row;

    // The window, 10 to 23 by 8 to 72 in double lines, and no shadow.
    EXPECT_EQ(title.At(10, 8), (Cell{glyph(glyphs.TopLeft), window}));
    EXPECT_EQ(title.At(10, 40), (Cell{glyph(glyphs.Horizontal), window}));
    EXPECT_EQ(title.At(10, 72), (Cell{glyph(glyphs.TopRight), window}));
    EXPECT_EQ(title.At(16, 8), (Cell{glyph(glyphs.Vertical), window}));
    EXPECT_EQ(title.At(16, 72), (Cell{glyph(glyphs.Vertical), window}));
    EXPECT_EQ(title.At(22, 40), (Cell{' ', window}));
    EXPECT_EQ(title.At(23, 8), (Cell{glyph(glyphs.BottomLeft), window}));
    // Column 21 is the border cell just before the prompt, which starts at column 22; by column 57
    // the border has resumed.
    EXPECT_EQ(title.At(23, 21), (Cell{glyph(glyphs.Horizontal), window}));
    EXPECT_EQ(title.At(23, 57), (Cell{glyph(glyphs.Horizontal), window}));
    EXPECT_EQ(title.At(23, 72), (Cell{glyph(glyphs.BottomRight), window}));
    // Apart from the cell left of the window, these are places a shadow one row down and two
    // columns right would cover: columns 73 and 74 from row 11, and row 24 from column 10.
    for (Cell outside : {title.At(11, 7), title.At(11, 73), title.At(11, 74), title.At(23, 74), title.At(24, 10)}) {
      EXPECT_EQ(outside, (Cell{' ', screen}));
    }

    // Before the pause was over, the bottom border was whole.
    int pausing = LastFrameWhere(
        [](const ScreenGrid& f) { return TextOf(f, 21, 11, 11) == "come. Pleas" && TextOf(f, 23, 22, 5) != "....."; });
    // The frame sought has the last window line on row 21 but no dots yet at the prompt's place,
    // so the text was complete while the pause ran.
    ASSERT_GE(pausing, 0);
    EXPECT_LT(pausing, prompt);
    // Columns 9 to 71, between the corners at 8 and 72, make 63 border cells.
    EXPECT_EQ(TextOf(Frame(pausing), 23, 9, 63), std::string(63, glyphs.Horizontal));

    // The start tone: 600 to 2000 Hz in steps of 100, each f / 2000 clock ticks of 1/18.2 s.
    ASSERT_EQ(speaker->Sounds.size(), 15u);
    // The first tone, 600 Hz, lasts 0.3 tick or about 16.5 ms; the last, 2000 Hz, lasts one tick
    // or about 54.9 ms.
    for (std::size_t i = 0; i < 15; ++i) {
      double frequency = 600.0 + 100.0 * static_cast<double>(i);
      EXPECT_EQ(speaker->Sounds[i].FrequencyHz, frequency) << i;
      EXPECT_DOUBLE_EQ(speaker->Sounds[i].Seconds, frequency / 2000 / 18.2) << i;
    }
  }
}

TEST_F(Startup, AKeyDuringThePauseOrTheToneIsTheKeyThatLeadsToTheMenu) {
  WriteStation();
  struct Case {
    const char* When;
    int KeyAtMs;
  };
  // The pause takes 2000 ms and the tone about 536 ms more, so 500, 2200 and 3000 fall into the
  // three phases in turn.
  for (Case c : {Case{"during the pause", 500}, Case{"during the tone", 2200}, Case{"after the tone", 3000}}) {
    SCOPED_TRACE(c.When);
    UseDisplay(Displays[0]);
    // The backend's clock runs on from case to case, so times are measured from here.
    std::int64_t start = backend->Now;
    Pause(c.KeyAtMs);
    // One key for the title screen; Esc and y then end the menu. A second key
    // asked for by the title screen would leave the menu without its Esc.
    Press({"x", KeyEscape, "y"});
    ASSERT_EQ(RunBody([] { StartupSequence(RangeUnit::Miles); }).Status, 0);
    EXPECT_TRUE(backend->Script.empty());
    EXPECT_EQ(TextAt(8, 29, 9), "Main Menu") << "the program ended in the menu";
    // The prompt and the whole tone come whenever the key was pressed.
    EXPECT_GE(LastFrameWhere([](const ScreenGrid& f) { return TextOf(f, 23, 22, 5) == "....."; }), 0);
    EXPECT_EQ(speaker->Sounds.size(), 15u) << "the start tone and no error sound of the menu";
    double elapsed = static_cast<double>(backend->Now - start);
    if (c.KeyAtMs < 2000) {
      EXPECT_LT(elapsed, 2000) << "the key ended the pause at once";
      // For the key at 500 ms the bounds are about 1036 and 2000 ms: the rest of the pause is
      // dropped, but the tone still plays in full.
      EXPECT_GE(elapsed, c.KeyAtMs + StartToneMs);
    } else {
      // A key at 2200 ms must not shorten the tone, so at least about 2536 ms pass; with the key
      // at 3000 ms the wait for it sets the bound.
      EXPECT_GE(elapsed, std::max<double>(c.KeyAtMs, 2000 + StartToneMs));
    }
  }
}

}  // namespace tarvek

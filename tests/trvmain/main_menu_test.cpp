// The main menu of trvmain: its screen on both displays, the exit question,
// the way out through the closing notice, and the loop that brings it back
// after every run.
#include "programs/trvmain/main_menu.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>

#include "runtime/windows/frame_glyphs.h"
#include "tests/trvmain/main_test.h"

namespace tarvek {

namespace {

const std::string HintLine = std::string("Use ") + '\x18' + " & " + '\x19' + " to choose";
constexpr std::string_view ExitQuestion = "Do you wish to exit? (Y/N)";

bool AsksToExit(const ScreenGrid& frame) { return TextOf(frame, 23, 27, ExitQuestion.size()) == ExitQuestion; }

// A scripted backend that also notes how deep the stack is whenever the
// program waits for a key with the whole menu on the screen.
class ProbingBackend : public ScriptedBackend {
 public:
  void Present(const ScreenGrid& screen, const CursorState& cursor) override {
    ScriptedBackend::Present(screen, cursor);
    menuShown_ = IsMenuScreen(screen);
  }
  void ReadKeys(int timeoutMs, std::vector<std::string>& keys) override {
    if (menuShown_) {
      auto depth = reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0));
      ++MenuWaits;
      Deepest = std::min(Deepest, depth);
      Shallowest = std::max(Shallowest, depth);
    }
    ScriptedBackend::ReadKeys(timeoutMs, keys);
  }

  int MenuWaits = 0;
  std::uintptr_t Deepest = std::numeric_limits<std::uintptr_t>::max();  // the stack grows downwards
  std::uintptr_t Shallowest = 0;

 private:
  bool menuShown_ = false;
};

class Menu : public MainProgramTest {
 protected:
  void SetUp() override {
    MainProgramTest::SetUp();
    WriteStation();
    WritePrefixes(1);
  }

  // The console afresh on a probing backend, without kept frames.
  ProbingBackend& UseProbingBackend() {
    auto probing = std::make_unique<ProbingBackend>();
    ProbingBackend& probe = *probing;
    RestartConsole(std::move(probing));
    probe.KeepFrames = false;
    return probe;
  }
};

}  // namespace

TEST_F(Menu, WindowItemsHintTitleBarAndExitQuestionOnBothDisplays) {
  const FrameGlyphs& glyphs = FrameGlyphsOf(FrameStyle::DoubleOuterSingleInner);
  auto glyph = [](char c) { return static_cast<std::uint8_t>(c); };
  for (const Display& display : Displays) {
    SCOPED_TRACE(display.Name);
    UseDisplay(display);
    Press({KeyEscape, "y"});
    EXPECT_EQ(RunBody([] { MainMenu(RangeUnit::Miles); }).Status, 0);
    EXPECT_TRUE(backend->Script.empty());
    const std::uint8_t screen = SchemeAttr(SchemeElement::MenuScreen, display);
    const std::uint8_t normal = SchemeAttr(SchemeElement::MenuWindow, display);
    const std::uint8_t highlight = SchemeAttr(SchemeElement::MenuHighlight, display);
    const std::uint8_t titleBar = SchemeAttr(SchemeElement::TitleBar, display);

    // What the screen holds when the program has ended: the menu and the question.
    EXPECT_EQ(At(2, 1), (Cell{' ', screen}));
    EXPECT_EQ(At(25, 80), (Cell{' ', screen}));
    EXPECT_EQ(Row(1), std::string(30, ' ') + "TARVEK Version 1.0" + std::string(32, ' '));
    for (int column = 1; column <= ScreenColumns; ++column) EXPECT_EQ(At(1, column).Attribute, titleBar) << column;

    // The window, 8 to 17 by 27 to 51, with its title and its footer band.
    EXPECT_EQ(At(8, 27), (Cell{glyph(glyphs.TopLeft), normal}));
    EXPECT_EQ(At(8, 28), (Cell{glyph(glyphs.TitleLeft), normal}));
    EXPECT_EQ(TextAt(8, 29, 9), "Main Menu");
    EXPECT_EQ(At(8, 29).Attribute, normal);
    EXPECT_EQ(At(8, 38), (Cell{glyph(glyphs.TitleRight), normal}));
    EXPECT_EQ(At(8, 51), (Cell{glyph(glyphs.TopRight), normal}));
    EXPECT_EQ(At(12, 27), (Cell{glyph(glyphs.Vertical), normal}));
    EXPECT_EQ(At(15, 27), (Cell{glyph(glyphs.LeftTee), normal}));
    EXPECT_EQ(At(15, 40), (Cell{glyph(glyphs.InnerHorizontal), normal}));
    EXPECT_EQ(At(15, 51), (Cell{glyph(glyphs.RightTee), normal}));
    EXPECT_EQ(At(17, 27), (Cell{glyph(glyphs.BottomLeft), normal}));
    EXPECT_EQ(At(17, 51), (Cell{glyph(glyphs.BottomRight), normal}));
    EXPECT_EQ(TextAt(16, 30, HintLine.size()), HintLine);
    EXPECT_EQ(At(16, 30).Attribute, normal);
    EXPECT_EQ(At(16, 48).Attribute, normal);
    // Its black shadow, a row below and two columns right.
    for (Cell shadow : {At(9, 52), At(9, 53), At(17, 53), At(18, 29), At(18, 53)}) {
      EXPECT_EQ(shadow, (Cell{219, Attr(0, 0)}));
    }
    EXPECT_EQ(At(8, 52), (Cell{' ', screen}));
    EXPECT_EQ(At(18, 28), (Cell{' ', screen}));

    // The items at their columns, the bar on item 1 from column 28 to 50.
    const int columns[] = {29, 32, 32, 34};
    for (std::size_t i = 0; i < 4; ++i) {
      const std::string& item = MenuItems()[i];
      int row = 10 + static_cast<int>(i);
      EXPECT_EQ(TextAt(row, columns[i], item.size()), item) << item;
      std::uint8_t want = i == 0 ? highlight : normal;
      EXPECT_EQ(At(row, columns[i]).Attribute, want) << item;
      EXPECT_EQ(At(row, columns[i] + static_cast<int>(item.size()) - 1).Attribute, want) << item;
    }
    for (int column = 27; column <= 51; ++column) {
      EXPECT_EQ(At(10, column).Attribute == highlight, column >= 28 && column <= 50) << column;
    }

    // The question below the window, in the pair the menu left set.
    EXPECT_EQ(TextAt(23, 27, ExitQuestion.size()), ExitQuestion);
    EXPECT_EQ(At(23, 27).Attribute, highlight);
    EXPECT_EQ(At(23, 52).Attribute, highlight);
  }
}

TEST_F(Menu, EscThenYEndsTheProgramWithTheScreenAsItIs) {
  for (std::string answer : {"y", "Y"}) {
    SCOPED_TRACE(answer);
    Press({KeyDown, KeyEscape, answer});
    EXPECT_EQ(RunBody([] { MainMenu(RangeUnit::Miles); }).Status, 0);
    EXPECT_TRUE(backend->Script.empty());
    EXPECT_TRUE(AsksToExit(ConsoleScreen()));
    EXPECT_EQ(TextAt(11, 32, 15), "Print hard copy");
    EXPECT_TRUE(speaker->Sounds.empty());
  }
}

TEST_F(Menu, EscThenAnyOtherAnswerDrawsTheMenuAgain) {
  struct Case {
    const char* Name;
    std::string Key;
  };
  const std::uint8_t normal = Attr(14, 4);
  const std::uint8_t highlight = Attr(4, 15);
  for (const Case& c : {Case{"n", "n"}, Case{"N", "N"}, Case{"Enter", KeyEnter}, Case{"Esc", KeyEscape},
                        Case{"cursor up", KeyUp}, Case{"x", "x"}}) {
    SCOPED_TRACE(c.Name);
    UseDisplay(Displays[0]);
    Press({KeyDown, KeyEscape, c.Key, KeyEscape, "y"});
    EXPECT_EQ(RunBody([] { MainMenu(RangeUnit::Miles); }).Status, 0);
    EXPECT_TRUE(backend->Script.empty());
    EXPECT_TRUE(speaker->Sounds.empty()) << "the answer is the question's, not a key for the menu";

    // Asked with the bar on item 2 ...
    int asked = -1;
    for (std::size_t i = 0; i < backend->Frames.size() && asked < 0; ++i) {
      if (AsksToExit(backend->Frames[i])) asked = static_cast<int>(i);
    }
    ASSERT_GE(asked, 0);
    EXPECT_EQ(Frame(asked).At(11, 32).Attribute, highlight);
    // ... and then the menu whole again, the bar on item 1 and the question gone,
    // as it stood when Esc was pressed the second time.
    int askedAgain = LastFrameWhere(AsksToExit);
    ASSERT_GT(askedAgain - 1, asked);
    const ScreenGrid& redrawn = Frame(askedAgain - 1);
    EXPECT_TRUE(IsMenuScreen(redrawn));
    EXPECT_EQ(redrawn.At(10, 29).Attribute, highlight);
    EXPECT_EQ(redrawn.At(11, 32).Attribute, normal);
  }
}

TEST_F(Menu, ExitItemShowsTheClosingNoticeAndEndsAfterItsPause) {
  Press({KeyDown, KeyDown, KeyDown, KeyEnter});
  std::int64_t start = backend->Now;
  EXPECT_EQ(RunBody([] { MainMenu(RangeUnit::Miles); }).Status, 0);
  EXPECT_TRUE(backend->Script.empty());
  // The notice is left on the screen.
  EXPECT_EQ(TextAt(3, 31, 18), "TARVEK Version 1.0");
  EXPECT_EQ(TextAt(16, 19, 42), "appreciated. Please send contributions to:");
  // It ended after its two seconds, without a key.
  EXPECT_GE(backend->Now - start, 2000);
  EXPECT_LT(backend->Now - start, 2200);
}

TEST_F(Menu, EveryRunLeadsBackToTheMenuAndTheStackStaysAsItWas) {
  ProbingBackend& probe = UseProbingBackend();
  constexpr int Listings = 200;
  // A screen listing of one record takes two keys: its notes, then its page.
  for (int run = 0; run < Listings; ++run) Press({KeyEnter, "x", "x"});
  Press({KeyDown, KeyDown, KeyEnter});  // a lookup
  Type("p1\r");
  Press({"x"});
  Press({KeyDown, KeyEnter, "x"});  // the printed listing
  Press({KeyEnter, "x", "x"});      // and one more screen listing
  Press({KeyEscape, "y"});

  EXPECT_EQ(RunBody([] { MainMenu(RangeUnit::Miles); }).Status, 0);
  EXPECT_TRUE(backend->Script.empty());
  EXPECT_TRUE(AsksToExit(ConsoleScreen()));
  EXPECT_EQ(printer->JobsFinished, 1);
  EXPECT_GE(probe.MenuWaits, Listings + 3);
  // Every wait of the menu sits as deep in the stack as the first one did.
  EXPECT_LT(probe.Shallowest - probe.Deepest, 1024u);
}

// The listings come back at once; the lookup asks, answers the callsign from
// the country file, and comes back after its prompt.
TEST_F(Menu, WithAnEmptyPrefixFileEachOutputShowsTheMenuAgain) {
  WriteFile(PrefixFileName, "");
  Press({KeyEnter, KeyDown, KeyEnter, KeyDown, KeyDown, KeyEnter});
  Type("dj1abc\r");
  Press({"x", KeyEscape, "y"});
  EXPECT_EQ(RunBody([] { MainMenu(RangeUnit::Miles); }).Status, 0);
  EXPECT_TRUE(backend->Script.empty());
  EXPECT_TRUE(speaker->Sounds.empty());
  // Drawn four times from the start, each time with the bar on item 1.
  int drawn = 0;
  for (std::size_t i = 0; i < backend->Frames.size(); ++i) {
    const ScreenGrid& frame = backend->Frames[i];
    bool fresh = i == 0 || !IsMenuScreen(backend->Frames[i - 1]);
    if (fresh && IsMenuScreen(frame) && frame.At(10, 29).Attribute == Attr(4, 15)) ++drawn;
  }
  EXPECT_EQ(drawn, 4);
}

}  // namespace tarvek

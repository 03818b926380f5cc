// The console on a real terminal: drawing, typing, Ctrl+C, resizing,
// suspending, and the terminal's settings given back afterwards.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/program_session.h"

namespace tarvek {

namespace {

class Terminal : public TerminalTest<> {
 protected:
  // Runs the demo between two readings of the terminal's settings: one
  // job, so that Ctrl+Z stops and fg continues the whole line.
  void StartDemo(ProgramSession& tmux) { tmux.Start(DEMO_PROGRAM, {.Way = Launch::UnderBash}); }

  ProgramPlace place{Copies::None};
};

}  // namespace

TEST_F(Terminal, DrawsTypesAndGivesTheTerminalBackAfterCtrlC) {
  ProgramSession tmux(place);
  StartDemo(tmux);
  CapturedScreen screen = tmux.WaitFor([](const CapturedScreen& s) { return s.Contains("Name?") && s.CursorVisible; });
  ASSERT_TRUE(screen.Contains("Name?")) << screen.Dump();
  EXPECT_EQ(screen.TextAt(1, 31, 18), "TARVEK Version 1.0");
  EXPECT_EQ(screen.At(1, 1).Background, 1);    // PC red is ANSI red
  EXPECT_EQ(screen.At(1, 31).Foreground, 11);  // PC yellow is bright ANSI yellow
  EXPECT_EQ(screen.At(3, 1).Background, 4);    // PC blue is ANSI blue
  EXPECT_EQ(screen.TextAt(5, 10, 12), "Box \u250c\u2500\u2510 \u2191\u2193 \u263a");
  EXPECT_EQ(screen.At(5, 10).Foreground, 15);
  EXPECT_EQ(screen.TextAt(8, 7, 6), "Name? ");
  EXPECT_TRUE(screen.CursorVisible);
  EXPECT_EQ(screen.CursorRow, 8);
  EXPECT_EQ(screen.CursorColumn, 13);

  tmux.Type("Al\xc3\xa9");
  tmux.Keys({"Left", "BSpace"});
  tmux.Type("x");
  tmux.Keys({"End", "Enter"});
  screen = tmux.WaitForText("Hello");
  EXPECT_EQ(screen.TextAt(10, 7, 10), "Hello Ax\u00e9 ");
  EXPECT_EQ(screen.TextAt(25, 22, 35), ".....Press any key to continue.....");
  EXPECT_TRUE(screen.At(25, 22).Blink);
  EXPECT_FALSE(screen.CursorVisible);

  tmux.Keys({"Up"});
  screen = tmux.WaitForText("Key 2");
  tmux.Keys({"C-c"});
  screen = tmux.WaitForText("Hit any key to return to system");
  EXPECT_TRUE(screen.Contains("*Break*")) << screen.Dump();
  tmux.Keys({"z"});
  ProgramEnd end = tmux.End();
  EXPECT_EQ(end.Status, "status=130\n");
  EXPECT_EQ(end.Before, end.After);
  screen = tmux.Capture();
  EXPECT_TRUE(screen.Contains("Hit any key to return to system")) << "the last screen stays";
}

TEST_F(Terminal, SmallTerminalGetsANoticeUntilResized) {
  ProgramSession tmux(place);
  StartDemo(tmux);
  ASSERT_TRUE(tmux.WaitForText("Name?").Contains("Name?"));
  tmux.Resize(60, 20);
  CapturedScreen screen = tmux.WaitForText("Please enlarge the terminal");
  ASSERT_TRUE(screen.Contains("to at least 80x25")) << screen.Dump();
  // A terminal of a few cells gets the lines cut to its width, nothing wrapped.
  tmux.Resize(10, 3);
  screen = tmux.WaitFor([](const CapturedScreen& s) { return s.TextAt(3, 1, 10) == "(now 10x3)"; });
  EXPECT_EQ(screen.TextAt(1, 1, 10), "Please enl") << screen.Dump();
  EXPECT_EQ(screen.TextAt(2, 1, 10), "to at leas") << screen.Dump();
  EXPECT_EQ(screen.TextAt(3, 1, 10), "(now 10x3)") << screen.Dump();
  tmux.Resize(80, 25);
  screen = tmux.WaitForText("Name?");
  EXPECT_EQ(screen.TextAt(1, 31, 18), "TARVEK Version 1.0");
  EXPECT_EQ(screen.TextAt(5, 10, 3), "Box");
  tmux.Type("Bo", true);
  tmux.WaitForText("Hello Bo");
  tmux.Type("q");
  ProgramEnd end = tmux.End();
  EXPECT_EQ(end.Status, "status=0\n");
  EXPECT_EQ(end.Before, end.After);
}

TEST_F(Terminal, CtrlZSuspendsAndForegroundRepaints) {
  ProgramSession tmux(place);
  // Started straight from the shell, as a user does: the program is the
  // job, so the shell reports it stopped only once it has given the
  // terminal back.
  tmux.Start(DEMO_PROGRAM);
  ASSERT_TRUE(tmux.WaitForText("Name?").Contains("Name?"));
  tmux.Type("Zed");
  // Ctrl+Z flushes what the program has not read yet, as terminals do.
  tmux.WaitForText("Name? Zed");
  tmux.Keys({"C-z"});
  CapturedScreen screen = tmux.WaitForText("Stopped");
  ASSERT_TRUE(screen.Contains("Stopped")) << screen.Dump();
  EXPECT_EQ(screen.TextAt(1, 31, 18), "TARVEK Version 1.0") << "the screen stays while the program is stopped";
  // The settings are read and the screen cleared before fg, so that the
  // repaint below cannot be mistaken for the screen left while stopped.
  tmux.Type("stty -g > " + (place.Out / "stopped").string() + "; clear", true);
  tmux.WaitForLine(place.Out / "stopped");
  screen = tmux.WaitFor([](const CapturedScreen& s) { return !s.Contains("TARVEK"); });
  ASSERT_FALSE(screen.Contains("TARVEK")) << screen.Dump();
  tmux.Type("fg", true);
  screen = tmux.WaitFor([](const CapturedScreen& s) { return s.TextAt(1, 31, 18) == "TARVEK Version 1.0"; });
  EXPECT_EQ(screen.TextAt(8, 7, 9), "Name? Zed") << screen.Dump();
  EXPECT_EQ(place.ReadOut("stopped"), place.ReadOut("before"))
      << "the terminal's settings were given back while stopped";
  tmux.Keys({"Enter"});
  tmux.WaitForText("Hello Zed");
  tmux.Type("q");
  tmux.WaitForText("Bye");
  ProgramEnd end = tmux.End();
  EXPECT_EQ(end.Status, "status=0\n");
  EXPECT_EQ(end.Before, end.After);
}

}  // namespace tarvek

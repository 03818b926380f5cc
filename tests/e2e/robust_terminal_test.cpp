// trvmain and trvsetup in a real terminal, under what users and terminals do
// to them: a paste of 10,000 characters, bytes that are no UTF-8, a flood of
// arrow keys, resizes, the terminal closed, SIGTERM, Ctrl+Z and Ctrl+C.
#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "tests/support/process_reading.h"
#include "tests/support/program_session.h"
#include "tests/support/trvmain_screen.h"

namespace tarvek {

namespace fs = std::filesystem;

namespace {

const std::string TwoRecords = ChicagoStation() + std::string(98, 'S');

using RobustTerminal = TerminalTest<>;

// Esc and Y at the main menu; the program ends with status 0 and the terminal as it was.
void LeaveFromMenu(ProgramSession& tmux, int pid) {
  tmux.Keys({"Escape"});
  ASSERT_TRUE(tmux.WaitForText("Do you wish to exit? (Y/N)").Contains("Do you wish to exit? (Y/N)"));
  tmux.Type("y");
  EXPECT_TRUE(EndsWithin(pid, 5000));
  tmux.ExpectGivenBack("status=0\n");
}

}  // namespace

TEST_F(RobustTerminal, PasteOfTenThousandCharactersStopsAtTheLineLimit) {
  ProgramPlace place;
  ProgramSession tmux(place);
  int pid = tmux.Start("trvsetup");
  ASSERT_TRUE(tmux.WaitFor([](const CapturedScreen& s) { return s.TextAt(8, 7, 6) == "Name? " && s.CursorVisible; })
                  .Contains("Name?"));

  std::string pasted;
  const std::string alphabet = "abcdefghijklmnopqrstuvwxyz0123456789";
  while (pasted.size() < 10000) pasted += alphabet;
  pasted.resize(10000);
  {
    std::ofstream out(place.Out / "paste");
    out << pasted;
  }
  tmux.Tmux({"load-buffer", "-b", "paste", (place.Out / "paste").string()});
  tmux.Tmux({"paste-buffer", "-d", "-b", "paste"});

  // 255 characters from row 8, column 13: rows 8 to 11, the cursor behind them.
  CapturedScreen screen = tmux.WaitFor([&](const CapturedScreen& s) {
    return s.CursorRow == 11 && s.CursorColumn == 28 && s.TextAt(11, 1, 27) == pasted.substr(228, 27);
  });
  EXPECT_EQ(screen.TextAt(8, 13, 68), pasted.substr(0, 68)) << screen.Dump();
  EXPECT_EQ(screen.TextAt(9, 1, 80), pasted.substr(68, 80));
  EXPECT_EQ(screen.TextAt(10, 1, 80), pasted.substr(148, 80));
  tmux.Keys({"Enter"});
  // Enter comes after the whole paste: once the next question is there, every pasted key was taken.
  // The taken answer shows cut to its row; the rows it ran over are free again.
  screen = tmux.WaitFor([](const CapturedScreen& s) { return s.TextAt(9, 7, 10) == "Callsign? " && s.CursorVisible; });
  ASSERT_EQ(screen.TextAt(9, 7, 10), "Callsign? ") << screen.Dump();
  EXPECT_EQ(screen.TextAt(8, 1, 80), "      Name? " + pasted.substr(0, 68));
  EXPECT_EQ(screen.TextAt(10, 1, 80), std::string(80, ' '));
  EXPECT_EQ(screen.TextAt(11, 1, 80), std::string(80, ' '));
  EXPECT_EQ(screen.CursorRow, 9);
  EXPECT_EQ(screen.CursorColumn, 17);

  tmux.Type("W9XYZ\rChicago\rIL\rUSA\r41.93\r87.82\r");
  screen = tmux.WaitForText("Is this information correct (Y/N)? ");
  // The summary shows the name as it is stored, its first 25 characters:
  // 46 characters in all, centred on row 6.
  EXPECT_EQ(screen.TextAt(6, 1, 80),
            std::string(16, ' ') + pasted.substr(0, 25) + " W9XYZ Chicago IL USA" + std::string(18, ' '))
      << screen.Dump();
  EXPECT_EQ(screen.TextAt(7, 25, 31), "Latitude 41.93  Longitude 87.82");
  EXPECT_EQ(screen.TextAt(9, 24, 35), "Is this information correct (Y/N)? ");
  tmux.Type("y", true);

  // trvsetup hands over to trvmain (the same process), which finds the record.
  ReachMainMenu(tmux);
  std::string stored = place.ReadWork("TRVMAIN.CFG");
  ASSERT_EQ(stored.size(), 98u);
  EXPECT_EQ(stored.substr(0, 25), pasted.substr(0, 25)) << "the name is cut to its field";
  LeaveFromMenu(tmux, pid);
}

TEST_F(RobustTerminal, BytesThatAreNoUtf8ShowAsQuestionMarks) {
  ProgramPlace place;
  ProgramSession tmux(place);
  int pid = tmux.Start("trvsetup");
  ASSERT_TRUE(tmux.WaitFor([](const CapturedScreen& s) { return s.TextAt(8, 7, 6) == "Name? " && s.CursorVisible; })
                  .Contains("Name?"));
  // A byte no character begins with, a lead byte without its continuation,
  // a surrogate, a lone continuation, a five-byte lead, an overlong form, a
  // character cut short; then a good é (PC character 130).
  tmux.Tmux({"send-keys", "-H", "41", "ff", "42", "c3", "28", "43", "ed", "a0", "80", "44", "80",
             "45",        "f8", "88", "46", "c0", "af", "47", "e2", "82", "48", "c3", "a9"});
  const std::string shown = "A?B?(C?D?E??F??G?H\u00e9";
  CapturedScreen screen = tmux.WaitFor([](const CapturedScreen& s) { return s.CursorColumn == 13 + 19; });
  EXPECT_EQ(screen.TextAt(8, 13, 20), shown + " ") << screen.Dump();
  tmux.Type("\rW9XYZ\rChicago\rIL\rUSA\r41.93\r87.82\r");
  screen = tmux.WaitForText("Is this information correct (Y/N)? ");
  // 41 characters: column (80 - 41) / 2 = 19.5, to the even neighbour.
  EXPECT_EQ(screen.TextAt(6, 20, 19), shown) << screen.Dump();
  tmux.Type("y", true);
  ReachMainMenu(tmux);
  EXPECT_EQ(place.ReadWork("TRVMAIN.CFG").substr(0, 20), "A?B?(C?D?E??F??G?H\x82 ");
  LeaveFromMenu(tmux, pid);
}

TEST_F(RobustTerminal, ThousandDownKeysAtOnceAreEachHandled) {
  ProgramPlace place;
  place.PutStation();
  ProgramSession tmux(place);
  int pid = tmux.Start("trvmain");
  ASSERT_EQ(HighlightedItem(ReachMainMenu(tmux)), 1);
  std::vector<std::string> downs(1000, "Down");
  tmux.Keys(downs);
  CapturedScreen screen = tmux.Settled();
  EXPECT_EQ(HighlightedItem(screen), 1) << "1 + 1000 mod 4\n" << screen.Dump();
  tmux.Keys({"Down"});
  tmux.WaitFor([](const CapturedScreen& s) { return HighlightedItem(s) == 2; });
  screen = tmux.Settled();
  EXPECT_EQ(HighlightedItem(screen), 2) << screen.Dump();
  EXPECT_EQ(screen.TextAt(11, 32, 15), "Print hard copy");
  LeaveFromMenu(tmux, pid);
}

TEST_F(RobustTerminal, ResizesDuringAListingRepaintThePageAndKeepKeys) {
  ProgramPlace place;
  place.PutStation();
  place.PutPrefixes(TwoPagesOfPrefixes);
  ProgramSession tmux(place);
  int pid = tmux.Start("trvmain");
  ReachMainMenu(tmux);
  tmux.Keys({"Enter"});
  tmux.WaitForText("All ranges given in statute miles");
  tmux.Keys({"Enter"});
  tmux.WaitFor(
      [](const CapturedScreen& s) { return s.TextAt(3, 3, 6) == "Prefix" && s.TextAt(25, 22, 35) == TitlePrompt; });
  CapturedScreen page = tmux.Settled();

  tmux.Resize(60, 20);
  CapturedScreen small = tmux.WaitForText("(now 60x20)");
  EXPECT_TRUE(small.Contains("Please enlarge the terminal")) << small.Dump();
  tmux.Resize(80, 25);
  CapturedScreen back = tmux.WaitFor([&](const CapturedScreen& s) { return SameCells(s, page); });
  EXPECT_TRUE(SameCells(back, page)) << "the page is drawn again as it was\n" << back.Dump();

  // A key typed while the page cannot be seen waits until it is shown again.
  tmux.Resize(70, 25);
  tmux.WaitForText("(now 70x25)");
  tmux.Keys({"Enter"});
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  small = tmux.Capture();
  EXPECT_TRUE(small.Contains("(now 70x25)")) << "nothing is drawn over the notice\n" << small.Dump();
  tmux.Resize(80, 25);
  CapturedScreen second = tmux.WaitFor([&](const CapturedScreen& s) {
    return s.TextAt(3, 3, 6) == "Prefix" && s.TextAt(5, 4, 5) != page.TextAt(5, 4, 5);
  });
  EXPECT_NE(second.TextAt(5, 4, 5), page.TextAt(5, 4, 5)) << "the kept key turned the page\n" << second.Dump();
  EXPECT_EQ(second.TextAt(25, 22, 35), TitlePrompt);
  tmux.Keys({"Enter"});  // the end of the list: back to the menu
  tmux.WaitFor([](const CapturedScreen& s) { return HighlightedItem(s) == 1; });
  LeaveFromMenu(tmux, pid);
}

TEST_F(RobustTerminal, HangupEndsAtOnceAndDrawsNothingMore) {
  ProgramPlace place;
  place.WriteWork("TRVMAIN.CFG", TwoRecords);
  ProgramSession tmux(place);
  // The program is the pane's own process, so that all the pane receives after the signal is its doing.
  tmux.Start("trvsetup", {.Way = Launch::InPlaceOfShell});
  tmux.WaitForText("Name?");
  tmux.Type("Op\rW9XYZ\rChicago\rIL\rUSA\r41.93\r87.82\r");
  tmux.WaitForText("Is this information correct (Y/N)? ");
  int pid = tmux.ShellPid();
  fs::path output = place.Out / "output";
  tmux.Tmux({"pipe-pane", "-O", "cat > " + output.string()});
  tmux.WaitFor([&](const CapturedScreen&) { return fs::exists(output); });
  // The pipe sees what the program writes: a typed letter is drawn.
  tmux.Type("n");
  ASSERT_TRUE(tmux.WaitForText("(Y/N)? n").Contains("(Y/N)? n"));
  // Everything the program wrote has come through the pipe once its size stays put.
  std::uintmax_t written = 0;
  for (int i = 0; i < 40; ++i) {
    std::uintmax_t size = fs::file_size(output);
    if (size > 0 && size == written) break;
    written = size;
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
  }
  ASSERT_GT(written, 0u);

  ASSERT_EQ(kill(pid, SIGHUP), 0);
  int signal = -1;
  EXPECT_TRUE(EndsWithin(pid, 3000, &signal)) << "the program ends at once";
  if (signal < 0) {
    // Reaped by tmux already: it keeps the signal.
    auto deadSignal = [&] { return tmux.Tmux({"display-message", "-p", "#{pane_dead_signal}"}); };
    tmux.WaitFor([&](const CapturedScreen&) { return deadSignal() != "\n"; });
    signal = std::atoi(deadSignal().c_str());
  }
  EXPECT_EQ(signal, SIGHUP) << "it ends by the hang-up signal";
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  // A terminal that is still there gets its modes back (colours, cursor,
  // line wrap) and the cursor under the text, in one short write; nothing
  // of the screen is drawn any more.
  std::string after;
  {
    std::ifstream in(output, std::ios::binary);
    in.seekg(static_cast<std::streamoff>(written));
    after.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  EXPECT_TRUE(after.starts_with("\x1b[0m\x1b[?25h\x1b[?7h")) << "the modes are given back";
  EXPECT_LT(after.size(), 32u) << "nothing but the modes and the cursor's place is written after the hang-up";
  EXPECT_EQ(place.ReadWork("TRVMAIN.CFG"), TwoRecords) << "the station file stays as it was";
}

TEST_F(RobustTerminal, TerminalClosedUnderTheProgramEndsItAndWritesNothing) {
  ProgramPlace place;
  place.WriteWork("TRVMAIN.CFG", TwoRecords);
  ProgramSession tmux(place);
  int pid = tmux.Start("trvsetup");
  tmux.WaitForText("Name?");
  tmux.Type("Op\rW9");
  tmux.WaitForText("Callsign? W9");
  ASSERT_NE(pid, 0);
  tmux.Tmux({"kill-pane"});
  EXPECT_TRUE(EndsWithin(pid, 3000)) << "the program ends at once when its terminal goes";
  EXPECT_EQ(place.ReadWork("TRVMAIN.CFG"), TwoRecords) << "the station file stays as it was";
}

TEST_F(RobustTerminal, TerminalClosedWhileTheProgramIsStoppedEndsIt) {
  ProgramPlace place;
  place.PutStation();
  ProgramSession tmux(place);
  int pid = tmux.Start("trvmain");
  ReachMainMenu(tmux);
  tmux.Keys({"C-z"});
  ASSERT_TRUE(tmux.WaitForText("Stopped").Contains("Stopped"));
  tmux.Tmux({"kill-pane"});
  EXPECT_TRUE(EndsWithin(pid, 5000)) << "a stopped program whose terminal goes does not stay behind";
  EXPECT_EQ(place.ReadWork("TRVMAIN.CFG"), ChicagoStation());
}

TEST_F(RobustTerminal, TerminateAtTheMenuGivesTheTerminalBack) {
  ProgramPlace place;
  place.PutStation();
  ProgramSession tmux(place);
  int pid = tmux.Start("trvmain");
  ReachMainMenu(tmux);
  CapturedScreen menu = tmux.Settled();
  ASSERT_EQ(kill(pid, SIGTERM), 0);
  EXPECT_TRUE(EndsWithin(pid, 5000));
  tmux.ExpectGivenBack("status=143\n");
  CapturedScreen last = tmux.Capture();
  EXPECT_TRUE(SameCells(last, menu, 1, 17)) << "the menu stays on the screen\n" << last.Dump();
}

TEST_F(RobustTerminal, CtrlZThenFgRepaintsTheMenuAndTheListing) {
  ProgramPlace place;
  place.PutStation();
  place.PutPrefixes(TwoPagesOfPrefixes);
  ProgramSession tmux(place);
  int pid = tmux.Start("trvmain");
  ReachMainMenu(tmux);

  auto suspendAndResume = [&](const char* what) {
    CapturedScreen before = tmux.Settled();
    tmux.Keys({"C-z"});
    CapturedScreen stopped = tmux.WaitForText("Stopped");
    ASSERT_TRUE(stopped.Contains("Stopped")) << what << "\n" << stopped.Dump();
    std::filesystem::remove(place.Out / "stopped");
    // Settings read and screen cleared before fg, so that the repaint
    // cannot be mistaken for the screen left while stopped.
    tmux.Type("stty -g > " + (place.Out / "stopped").string() + "; clear", true);
    CapturedScreen cleared = tmux.WaitFor([&](const CapturedScreen& s) {
      std::string text = place.ReadOut("stopped");
      return !text.empty() && text.back() == '\n' && !SameCells(s, before, 1, 3);
    });
    ASSERT_FALSE(SameCells(cleared, before, 1, 3)) << what << "\n" << cleared.Dump();
    tmux.Type("fg", true);
    CapturedScreen again = tmux.WaitFor([&](const CapturedScreen& s) { return SameCells(s, before); });
    EXPECT_TRUE(SameCells(again, before)) << what << " is drawn again as it was\n" << again.Dump();
    EXPECT_EQ(place.ReadOut("stopped"), place.ReadOut("before")) << "the terminal's settings while stopped";
  };
  suspendAndResume("the menu");
  tmux.Keys({"Enter"});
  tmux.WaitForText("All ranges given in statute miles");
  tmux.Keys({"Enter"});
  tmux.WaitFor(
      [](const CapturedScreen& s) { return s.TextAt(3, 3, 6) == "Prefix" && s.TextAt(25, 22, 35) == TitlePrompt; });
  std::string firstRow = tmux.Capture().TextAt(5, 4, 5);
  suspendAndResume("the listing");
  tmux.Keys({"Enter"});
  CapturedScreen second = tmux.WaitFor([&](const CapturedScreen& s) {
    return s.TextAt(3, 3, 6) == "Prefix" && s.TextAt(5, 4, 5) != firstRow && s.TextAt(25, 22, 35) == TitlePrompt;
  });
  EXPECT_NE(second.TextAt(5, 4, 5), firstRow) << "the listing goes on after fg\n" << second.Dump();
  tmux.Keys({"Enter"});
  tmux.WaitFor([](const CapturedScreen& s) { return HighlightedItem(s) == 1; });
  LeaveFromMenu(tmux, pid);
}

TEST_F(RobustTerminal, CtrlCInAPromptIsABreakAndStoresNothing) {
  ProgramPlace place;
  ProgramSession tmux(place);
  int pid = tmux.Start("trvsetup");
  tmux.WaitForText("Name?");
  tmux.Type("Jo");
  tmux.WaitForText("Name? Jo");
  tmux.Keys({"C-c"});
  CapturedScreen screen = tmux.WaitForText("Hit any key to return to system");
  // The report starts where the typed line began.
  EXPECT_EQ(screen.TextAt(8, 7, 14), "Name? *Break* ") << screen.Dump();
  tmux.Keys({"x"});
  EXPECT_TRUE(EndsWithin(pid, 5000));
  tmux.ExpectGivenBack("status=130\n");
  EXPECT_TRUE(fs::exists(place.Work / "TRVMAIN.CFG"));
  EXPECT_EQ(fs::file_size(place.Work / "TRVMAIN.CFG"), 0u) << "the station file stays empty";
}

TEST_F(RobustTerminal, CtrlCDuringTheStartToneIsABreak) {
  ProgramPlace place;
  place.PutStation();
  ProgramSession tmux(place);
  int pid = tmux.Start("trvmain");
  // The prompt is drawn just before the tone, which lasts about half a second.
  tmux.WaitFor([](const CapturedScreen& s) { return s.TextAt(23, 22, 35) == TitlePrompt; }, std::chrono::seconds(15));
  tmux.Keys({"C-c"});
  CapturedScreen screen = tmux.WaitForText("Hit any key to return to system");
  EXPECT_EQ(screen.TextAt(23, 57, 7), "*Break*") << screen.Dump();
  tmux.Keys({"x"});
  EXPECT_TRUE(EndsWithin(pid, 5000));
  tmux.ExpectGivenBack("status=130\n");
}

}  // namespace tarvek

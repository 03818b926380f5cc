// trvmain and trvsetup as a user meets them: a first run in a real 80x25
// terminal from an empty directory to the closing notice, the reports that
// end a run with a non-zero status, and the command line without a terminal.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "tests/support/program_session.h"
#include "tests/support/temp_directory.h"

extern char** environ;

namespace tarvek {

namespace {

const std::string ContinueText = ".....Press any key to continue.....";

// The number of characters of a UTF-8 text, as the screen counts them.
int CodePoints(const std::string& text) {
  return static_cast<int>(std::count_if(text.begin(), text.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

struct PlainRun {
  int Status = -1;
  std::string Out;
  std::string Err;
};

// Runs a program in a directory with no terminal: standard input from
// /dev/null, standard output and error into files.
PlainRun RunWithoutTerminal(const std::filesystem::path& directory, const std::vector<std::string>& arguments) {
  std::filesystem::path out = directory / ".out";
  std::filesystem::path err = directory / ".err";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addchdir_np(&actions, directory.c_str());
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  std::vector<char*> argv;
  for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  PlainRun run;
  pid_t pid = 0;
  if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0) {
    int status = 0;
    waitpid(pid, &status, 0);
    run.Status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  posix_spawn_file_actions_destroy(&actions);
  run.Out = ReadWholeFile(out);
  run.Err = ReadWholeFile(err);
  std::filesystem::remove(out);
  std::filesystem::remove(err);
  return run;
}

class Programs : public ::testing::Test {
 protected:
  // Waits until the text stands at the row and column; a check that fails shows the screen.
  CapturedScreen WaitAt(TmuxSession& tmux, int row, int column, const std::string& text) {
    int length = CodePoints(text);
    CapturedScreen screen =
        tmux.WaitFor([&](const CapturedScreen& s) { return s.TextAt(row, column, length) == text; });
    EXPECT_EQ(screen.TextAt(row, column, length), text) << "row " << row << ", column " << column << "\n"
                                                        << screen.Dump();
    return screen;
  }

  // Types an answer once its prompt stands at the row and column.
  void Answer(TmuxSession& tmux, int row, int column, const std::string& prompt, const std::string& answer) {
    WaitAt(tmux, row, column, prompt);
    tmux.Type(answer, true);
  }

  bool MenuShown(const CapturedScreen& s) const {
    return s.TextAt(8, 29, 9) == "Main Menu" && s.TextAt(13, 34, 11) == "EXIT to DOS" &&
           s.TextAt(23, 27, 26) == std::string(26, ' ');
  }

  ProgramPlace place;
  const std::filesystem::path& directory = place.Work;
  const std::string Trvmain = place.Program("trvmain");
  const std::string Trvsetup = place.Program("trvsetup");
};

const std::string LatitudePrompt = "Enter your Latitude such as:41.93. Use - if South Latitude? ";
const std::string LongitudePrompt = "Enter your Longitude such as:87.82. Use - if East Longitude? ";

// The prefixes of QTH.DAT, in file order, trailing blanks removed.
std::vector<std::string> SuppliedPrefixes() {
  const std::string& bytes = SuppliedPrefixFile();
  std::vector<std::string> prefixes;
  for (std::size_t at = 0; at + 66 <= bytes.size(); at += 66) {
    std::string prefix = bytes.substr(at, 5);
    prefix.erase(prefix.find_last_not_of(' ') + 1);
    prefixes.push_back(prefix);
  }
  return prefixes;
}

}  // namespace

TEST_F(Programs, FirstRunFromAnEmptyDirectoryToTheClosingNotice) {
  ASSERT_TRUE(TmuxSession::Available()) << "tmux is needed for the terminal tests";
  ProgramSession tmux(place);
  place.PutPrefixes();
  const std::vector<std::string> prefixes = SuppliedPrefixes();
  ASSERT_GT(prefixes.size(), 19u);
  tmux.Start("trvmain", {.Way = Launch::UnderBash});

  // No station yet: the two messages, an empty station file, and a key starts trvsetup.
  CapturedScreen screen = WaitAt(tmux, 5, 16, "The Configuration file for TARVEK does not exist");
  EXPECT_EQ(screen.TextAt(6, 21, 37), "Press any key to create the file now.");
  ASSERT_TRUE(std::filesystem::exists(directory / "TRVMAIN.CFG"));
  EXPECT_EQ(std::filesystem::file_size(directory / "TRVMAIN.CFG"), 0u);
  tmux.Type("x");

  // A first round of answers, turned down with "no" at the confirmation.
  Answer(tmux, 8, 7, "Name? ", "First Op");
  Answer(tmux, 9, 7, "Callsign? ", "K1AB");
  Answer(tmux, 10, 7, "City? ", "Boston");
  Answer(tmux, 11, 7, "State? ", "MA");
  Answer(tmux, 12, 7, "Country? ", "USA");
  Answer(tmux, 13, 7, LatitudePrompt, "42.36");
  Answer(tmux, 14, 7, LongitudePrompt, "71.06");
  Answer(tmux, 9, 24, "Is this information correct (Y/N)? ", "no");

  // The questions again, on a cleared screen.
  screen = tmux.WaitFor([](const CapturedScreen& s) {
    return s.TextAt(8, 7, 6) == "Name? " && s.TextAt(9, 1, 80) == std::string(80, ' ');
  });
  ASSERT_EQ(screen.TextAt(6, 1, 80), std::string(80, ' ')) << screen.Dump();
  Answer(tmux, 8, 7, "Name? ", "\"Smith, John\"");
  Answer(tmux, 9, 7, "Callsign? ", "W9XYZ");
  // A refused answer is answered below its question, which is asked again on its own row.
  Answer(tmux, 10, 7, "City? ", "Chicago, IL");
  screen = WaitAt(tmux, 11, 1, "Redo from start");
  EXPECT_EQ(screen.TextAt(10, 1, 80), "      City? " + std::string(68, ' ')) << screen.Dump();
  Answer(tmux, 10, 7, "City? ", "Chicago");
  screen = WaitAt(tmux, 11, 7, "State? ");
  EXPECT_EQ(screen.TextAt(10, 1, 80), "      City? Chicago" + std::string(61, ' ')) << screen.Dump();
  EXPECT_EQ(screen.TextAt(12, 1, 80), std::string(80, ' ')) << screen.Dump();
  tmux.Type("IL", true);
  Answer(tmux, 12, 7, "Country? ", "USA");
  Answer(tmux, 13, 7, LatitudePrompt, "95");
  WaitAt(tmux, 14, 1, "The latitude must lie between -90 and 90.");
  Answer(tmux, 13, 7, LatitudePrompt, "41.93");
  Answer(tmux, 14, 7, LongitudePrompt, "87.82");

  screen = WaitAt(tmux, 9, 24, "Is this information correct (Y/N)? ");
  EXPECT_EQ(screen.TextAt(6, 24, 32), "Smith, John W9XYZ Chicago IL USA");
  EXPECT_EQ(screen.TextAt(7, 25, 31), "Latitude 41.93  Longitude 87.82");
  tmux.Type("y", true);

  // trvsetup hands back to trvmain: the title screen, its prompt after the pause.
  screen = WaitAt(tmux, 23, 22, ContinueText);
  EXPECT_EQ(screen.TextAt(3, 31, 18), "TARVEK Version 1.0");
  EXPECT_EQ(screen.TextAt(11, 14, 51), "This is the initial release of TARVEK. This version");
  EXPECT_EQ(screen.TextAt(19, 10, 60), "enhancements are planned. If you have found this program to ");
  EXPECT_EQ(screen.TextAt(10, 8, 1), "\u2554");  // the window's double-line corners
  EXPECT_EQ(screen.TextAt(23, 72, 1), "\u255d");
  EXPECT_EQ(screen.At(3, 31).Foreground, 11);  // yellow
  EXPECT_EQ(screen.At(3, 31).Background, 4);   // on blue
  EXPECT_EQ(screen.At(11, 14).Foreground, 0);  // black
  EXPECT_EQ(screen.At(11, 14).Background, 1);  // on red
  EXPECT_TRUE(screen.At(23, 22).Blink);        // blinking white on red
  EXPECT_EQ(screen.At(23, 22).Foreground, 15);
  EXPECT_EQ(screen.At(23, 22).Background, 1);
  // The record the second round stored: the quoted comma kept, the latitude
  // that was asked again.
  std::string record = ReadWholeFile(directory / "TRVMAIN.CFG");
  ASSERT_EQ(record.size(), 98u);
  EXPECT_EQ(record.substr(0, 25), "Smith, John" + std::string(14, ' '));
  EXPECT_EQ(record.substr(25, 10), "W9XYZ     ");
  double latitude = 0;
  std::copy_n(record.data() + 82, 8, reinterpret_cast<char*>(&latitude));
  EXPECT_EQ(latitude, static_cast<double>(41.93f));
  tmux.Type("x");

  // The main menu.
  screen = tmux.WaitFor([this](const CapturedScreen& s) { return MenuShown(s); });
  ASSERT_TRUE(MenuShown(screen)) << screen.Dump();
  EXPECT_EQ(screen.TextAt(1, 31, 18), "TARVEK Version 1.0");
  EXPECT_EQ(screen.TextAt(10, 29, 21), "Print list to screen ");
  EXPECT_EQ(screen.TextAt(11, 32, 15), "Print hard copy");
  EXPECT_EQ(screen.TextAt(12, 32, 15), "Choose a prefix");
  EXPECT_EQ(screen.TextAt(13, 34, 11), "EXIT to DOS");
  EXPECT_EQ(screen.TextAt(16, 30, 19), "Use \u2191 & \u2193 to choose");
  EXPECT_EQ(screen.At(1, 1).Background, 1);  // the title bar, yellow on red
  EXPECT_EQ(screen.At(1, 31).Foreground, 11);
  EXPECT_EQ(screen.At(5, 5).Background, 4);    // the blue screen
  EXPECT_EQ(screen.At(10, 29).Foreground, 1);  // the bar: red on light grey
  EXPECT_EQ(screen.At(10, 29).Background, 7);
  EXPECT_EQ(screen.At(11, 32).Foreground, 11);  // the other items: yellow on red
  EXPECT_EQ(screen.At(11, 32).Background, 1);
  EXPECT_EQ(screen.TextAt(18, 29, 1), "\u2588");  // the black shadow
  EXPECT_EQ(screen.At(18, 29).Foreground, 0);

  // The screen listing, its notes and then every page, to the last record.
  tmux.Keys({"Enter"});
  WaitAt(tmux, 16, 22, ContinueText);
  tmux.Type("x");
  const int expectedPages = static_cast<int>((prefixes.size() + 18) / 19);
  std::string previousFirstRow;
  int pages = 0;
  while (pages < expectedPages) {
    screen = tmux.WaitFor([&](const CapturedScreen& s) {
      return s.TextAt(25, 22, 35) == ContinueText && s.TextAt(5, 1, 80) != previousFirstRow;
    });
    if (screen.TextAt(25, 22, 35) != ContinueText || screen.TextAt(5, 1, 80) == previousFirstRow) break;
    ++pages;
    previousFirstRow = screen.TextAt(5, 1, 80);
    if (pages < expectedPages) tmux.Type("x");
  }
  ASSERT_EQ(pages, expectedPages) << screen.Dump();
  int lastRow = 5 + static_cast<int>((prefixes.size() - 1) % 19);
  EXPECT_EQ(screen.TextAt(lastRow, 4, static_cast<int>(prefixes.back().size())), prefixes.back()) << screen.Dump();
  tmux.Type("x");
  screen = tmux.WaitFor([this](const CapturedScreen& s) { return MenuShown(s); });
  ASSERT_TRUE(MenuShown(screen)) << "the menu comes back after the listing\n" << screen.Dump();

  // A lookup: every prefix that begins with JA, in file order.
  tmux.Keys({"Down", "Down", "Enter"});
  WaitAt(tmux, 8, 25, "Enter a prefix, 4 letters maximum");
  tmux.Type("ja", true);
  screen = WaitAt(tmux, 25, 22, ContinueText);
  std::vector<std::string> japan;
  for (const std::string& prefix : prefixes) {
    if (prefix.starts_with("JA")) japan.push_back(prefix);
  }
  ASSERT_FALSE(japan.empty());
  for (std::size_t i = 0; i < japan.size(); ++i) {
    std::string shown = screen.TextAt(5 + static_cast<int>(i), 4, 5);
    EXPECT_EQ(shown.substr(0, shown.find_last_not_of(' ') + 1), japan[i]) << screen.Dump();
  }
  EXPECT_EQ(screen.TextAt(5 + static_cast<int>(japan.size()), 4, 5), "     ");
  tmux.Type("x");
  screen = tmux.WaitFor([this](const CapturedScreen& s) { return MenuShown(s); });
  ASSERT_TRUE(MenuShown(screen)) << "the menu comes back after the lookup\n" << screen.Dump();

  // Esc asks; "n" draws the menu again, the bar on item 1.
  tmux.Keys({"Escape"});
  screen = WaitAt(tmux, 23, 27, "Do you wish to exit? (Y/N)");
  EXPECT_EQ(screen.At(23, 27).Foreground, 1);
  EXPECT_EQ(screen.At(23, 27).Background, 7);
  tmux.Type("n");
  screen = tmux.WaitFor([this](const CapturedScreen& s) { return MenuShown(s); });
  ASSERT_TRUE(MenuShown(screen)) << screen.Dump();
  EXPECT_EQ(screen.At(10, 29).Background, 7);

  // Item 4: the closing notice, left on the screen with the shell's prompt below it.
  tmux.Keys({"Down", "Down", "Down", "Enter"});
  screen = WaitAt(tmux, 16, 19, "appreciated. Please send contributions to:");
  EXPECT_EQ(screen.TextAt(13, 16, 47), "However, if you feel that this program has been");
  EXPECT_EQ(screen.TextAt(22, 14, 52), "I develop in the future. Thank you for your support.");
  EXPECT_EQ(screen.TextAt(10, 11, 1), "\u2554");
  EXPECT_EQ(screen.TextAt(23, 69, 1), "\u255d");
  EXPECT_EQ(screen.At(13, 16).Foreground, 0);
  EXPECT_EQ(screen.At(13, 16).Background, 1);
  ProgramEnd end = tmux.End();
  EXPECT_EQ(end.Status, "status=0\n");
  EXPECT_EQ(end.Before, end.After);
  screen = tmux.WaitFor([](const CapturedScreen& s) { return s.TextAt(24, 1, 2) == "$ "; });
  EXPECT_EQ(screen.TextAt(24, 1, 2), "$ ") << screen.Dump();
  EXPECT_EQ(screen.TextAt(16, 19, 42), "appreciated. Please send contributions to:");
  EXPECT_EQ(screen.TextAt(3, 31, 18), "TARVEK Version 1.0");
}

TEST_F(Programs, AMissingTrvsetupEndsInFileNotFoundWithStatus1) {
  ASSERT_TRUE(TmuxSession::Available()) << "tmux is needed for the terminal tests";
  ProgramSession tmux(place);
  // trvmain alone in a folder: its sibling is not beside it.
  std::filesystem::remove(place.Bin / "trvsetup");
  tmux.Start("trvmain", {.Way = Launch::UnderBash});
  WaitAt(tmux, 5, 16, "The Configuration file for TARVEK does not exist");
  tmux.Type("x");
  CapturedScreen screen = tmux.WaitForText("Hit any key to return to system");
  EXPECT_TRUE(screen.Contains("File not found in module TRVMAIN at address RunProgram TRVSETUP")) << screen.Dump();
  tmux.Type("x");
  ProgramEnd end = tmux.End();
  EXPECT_EQ(end.Status, "status=1\n");
  EXPECT_EQ(end.Before, end.After);
}

TEST_F(Programs, CtrlCAtTheTitleScreenEndsWithTheBreakReportAndStatus130) {
  ASSERT_TRUE(TmuxSession::Available()) << "tmux is needed for the terminal tests";
  ProgramSession tmux(place);
  place.WriteWork("TRVMAIN.CFG", std::string(98, ' '));
  tmux.Start("trvmain", {.Way = Launch::UnderBash});
  WaitAt(tmux, 3, 31, "TARVEK Version 1.0");
  tmux.Keys({"C-c"});
  CapturedScreen screen = tmux.WaitForText("Hit any key to return to system");
  EXPECT_TRUE(screen.Contains("*Break*")) << screen.Dump();
  tmux.Type("x");
  ProgramEnd end = tmux.End();
  EXPECT_EQ(end.Status, "status=130\n");
  EXPECT_EQ(end.Before, end.After);
}

TEST_F(Programs, HelpVersionAndWrongArgumentsNeedNoTerminal) {
  for (const auto& [program, name] : {std::pair{Trvmain, "trvmain"}, std::pair{Trvsetup, "trvsetup"}}) {
    SCOPED_TRACE(name);
    PlainRun help = RunWithoutTerminal(directory, {program, "--help"});
    EXPECT_EQ(help.Status, 0);
    EXPECT_TRUE(help.Out.starts_with(std::string("Usage: ") + name)) << help.Out;
    // The usage and the purpose; trvmain's options a line each, --help and --version among them.
    EXPECT_LE(std::count(help.Out.begin(), help.Out.end(), '\n'), name == std::string("trvmain") ? 6 : 2) << help.Out;
    if (name == std::string("trvmain")) {
      EXPECT_NE(help.Out.find("\n  --help "), std::string::npos) << help.Out;
      EXPECT_NE(help.Out.find("\n  --version "), std::string::npos) << help.Out;
    }
    EXPECT_EQ(help.Out.find('\x1b'), std::string::npos);
    EXPECT_EQ(help.Err, "");

    PlainRun version = RunWithoutTerminal(directory, {program, "--version"});
    EXPECT_EQ(version.Status, 0);
    EXPECT_EQ(version.Out, std::string(name) + " (TARVEK) 1.0\n");
    EXPECT_EQ(version.Err, "");

    for (const auto& [arguments, unexpected] :
         {std::pair{std::vector<std::string>{program, "bogus"}, "'bogus'"},
          std::pair{std::vector<std::string>{program, "--help", "extra"}, "'extra'"}}) {
      PlainRun wrong = RunWithoutTerminal(directory, arguments);
      EXPECT_EQ(wrong.Status, 2);
      EXPECT_EQ(wrong.Out, "");
      EXPECT_TRUE(wrong.Err.starts_with(std::string(name) + ": unexpected argument " + unexpected)) << wrong.Err;
    }
  }
  EXPECT_FALSE(std::filesystem::exists(directory / "TRVMAIN.CFG")) << "no argument run touches the station file";
}

// trvmain takes --km and --miles, and TARVEK_UNITS=km or miles; another
// unit is refused at once in one line, before the terminal is touched.
TEST_F(Programs, TrvmainTakesKilometresOrMilesAndRefusesOtherUnits) {
  struct Case {
    const char* units;  // TARVEK_UNITS, or null
    std::vector<std::string> arguments;
    int status;
    std::string err;
  };
  const std::string noTerminal = "trvmain: needs a terminal on standard input and output\n";
  const Case cases[] = {
      {nullptr, {"--km"}, 1, noTerminal},
      {nullptr, {"--miles", "--km"}, 1, noTerminal},
      {"km", {}, 1, noTerminal},
      {"miles", {"--km"}, 1, noTerminal},
      {"furlongs", {}, 2, "trvmain: TARVEK_UNITS takes km or miles, not \"furlongs\"\n"},
      {"", {}, 1, noTerminal},
      {"furlongs", {"--miles"}, 1, noTerminal},
      {nullptr, {"--km", "--metres"}, 2, "trvmain: unknown option --metres (try --help)\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.units ? c.units : "(unset)");
    if (c.units) {
      setenv("TARVEK_UNITS", c.units, 1);
    } else {
      unsetenv("TARVEK_UNITS");
    }
    std::vector<std::string> arguments = {Trvmain};
    arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
    PlainRun run = RunWithoutTerminal(directory, arguments);
    EXPECT_EQ(run.Status, c.status);
    EXPECT_EQ(run.Err, c.err);
    EXPECT_EQ(run.Out, "");
  }
  // trvsetup refuses it before its first question, as the trvmain it ends in would.
  setenv("TARVEK_UNITS", "furlongs", 1);
  PlainRun setup = RunWithoutTerminal(directory, {Trvsetup});
  EXPECT_EQ(setup.Status, 2);
  EXPECT_EQ(setup.Err, "trvsetup: TARVEK_UNITS takes km or miles, not \"furlongs\"\n");
  unsetenv("TARVEK_UNITS");
  EXPECT_FALSE(std::filesystem::exists(directory / "TRVMAIN.CFG"));
}

TEST_F(Programs, WithoutATerminalSaysSoAndDrawsNothing) {
  for (const auto& [program, name] : {std::pair{Trvmain, "trvmain"}, std::pair{Trvsetup, "trvsetup"}}) {
    SCOPED_TRACE(name);
    PlainRun run = RunWithoutTerminal(directory, {program});
    EXPECT_NE(run.Status, 0);
    EXPECT_EQ(run.Out, "") << "no escape sequence or anything else on standard output";
    EXPECT_EQ(run.Err, std::string(name) + ": needs a terminal on standard input and output\n");
  }
  EXPECT_FALSE(std::filesystem::exists(directory / "TRVMAIN.CFG"));
}

// A terminal that cannot place the cursor gets one line and nothing else:
// script records every byte the programs send to it.
TEST_F(Programs, OnATerminalThatCannotPlaceTheCursorOnlyTheMessageAppears) {
  for (const auto& [program, name] : {std::pair{Trvmain, "trvmain"}, std::pair{Trvsetup, "trvsetup"}}) {
    SCOPED_TRACE(name);
    std::string typescript = (directory / "typescript").string();
    PlainRun run =
        RunWithoutTerminal(directory, {"/usr/bin/script", "-q", "-e", "-c", "TERM=dumb " + program, typescript});
    EXPECT_EQ(run.Status, 1);
    std::string bytes = ReadWholeFile(typescript);
    // Between script's own first and last lines: what the program sent.
    std::size_t first = bytes.find('\n');
    std::size_t last = bytes.rfind("\nScript done");
    ASSERT_NE(first, std::string::npos) << bytes;
    ASSERT_NE(last, std::string::npos) << bytes;
    EXPECT_EQ(bytes.substr(first + 1, last - first),
              std::string(name) + ": this terminal (TERM=dumb) cannot place the cursor\r\n\n");
  }
  EXPECT_FALSE(std::filesystem::exists(directory / "TRVMAIN.CFG"));
}

TEST_F(Programs, OnATerminalWithInputFromElsewhereOnlyTheMessageAppears) {
  ASSERT_TRUE(TmuxSession::Available()) << "tmux is needed for the terminal tests";
  ProgramSession tmux(place);
  tmux.Start("trvmain", {.Way = Launch::UnderBash, .Input = "/dev/null"});
  ProgramEnd end = tmux.End();
  EXPECT_EQ(end.Status, "status=1\n");
  EXPECT_EQ(end.Before, end.After);
  CapturedScreen screen = tmux.Capture();
  EXPECT_TRUE(screen.Contains("trvmain: needs a terminal on standard input and output")) << screen.Dump();
  EXPECT_TRUE(screen.Rows[0].starts_with("$ bash -c")) << "the screen was not cleared\n" << screen.Dump();
  EXPECT_FALSE(std::filesystem::exists(directory / "TRVMAIN.CFG"));
}

TEST_F(Programs, EachListingRefusesAStationFileThatCannotServeAndCreatesNothing) {
  ASSERT_TRUE(TmuxSession::Available()) << "tmux is needed for the terminal tests";
  ProgramSession tmux(place);
  place.PutPrefixes();
  // A station file as trvsetup stores it for Chicago.
  const std::string& chicago = ChicagoStation();
  auto writeStation = [&](const std::string& bytes) {
    std::ofstream(directory / "TRVMAIN.CFG", std::ios::binary) << bytes;
  };
  writeStation(chicago);
  tmux.Start("trvmain", {.Way = Launch::UnderBash});
  WaitAt(tmux, 23, 22, ContinueText);
  tmux.Type("x");
  ASSERT_TRUE(MenuShown(tmux.WaitFor([this](const CapturedScreen& s) { return MenuShown(s); })));

  // While the menu waits, the station file is removed, cut short, or given a
  // position that is no number; each menu choice then says so and comes back.
  std::string noPosition = chicago;
  double notANumber = std::numeric_limits<double>::quiet_NaN();
  std::copy_n(reinterpret_cast<const char*>(&notANumber), 8, noPosition.data() + 82);
  struct Case {
    const char* what;
    std::string bytes;  // "-": removed
    std::vector<std::string> keys;
    std::string reason;
  };
  const Case cases[] = {
      {"removed, then the screen listing", "-", {"Enter"}, "The Configuration file for TARVEK does not exist"},
      {"97 bytes, then the printed listing",
       chicago.substr(0, 97),
       {"Down", "Enter"},
       "The Configuration file for TARVEK holds no station"},
      {"no number, then the lookup",
       noPosition,
       {"Down", "Down", "Enter"},
       "The Configuration file for TARVEK holds no valid position"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove(directory / "TRVMAIN.CFG");
    if (c.bytes != "-") writeStation(c.bytes);
    tmux.Keys(c.keys);
    CapturedScreen screen = WaitAt(tmux, 10, (80 - static_cast<int>(c.reason.size())) / 2, c.reason);
    EXPECT_TRUE(screen.Contains("Leave TARVEK and start trvsetup to enter your station.")) << screen.Dump();
    EXPECT_EQ(screen.TextAt(15, 22, 35), ContinueText);
    EXPECT_FALSE(screen.Contains("Enter a prefix")) << screen.Dump();
    if (c.bytes == "-") {
      EXPECT_FALSE(std::filesystem::exists(directory / "TRVMAIN.CFG")) << "nothing is created";
    } else {
      EXPECT_EQ(ReadWholeFile(directory / "TRVMAIN.CFG"), c.bytes);
    }
    tmux.Type("x");
    screen = tmux.WaitFor([this](const CapturedScreen& s) { return MenuShown(s); });
    ASSERT_TRUE(MenuShown(screen)) << "the menu comes back\n" << screen.Dump();
  }

  // Started afresh with the position that is no number, trvmain says why and starts trvsetup.
  tmux.Keys({"Escape"});
  WaitAt(tmux, 23, 27, "Do you wish to exit? (Y/N)");
  tmux.Type("y");
  tmux.End();
  tmux.Start("trvmain", {.Way = Launch::UnderBash});
  CapturedScreen screen = WaitAt(tmux, 5, 11, "The Configuration file for TARVEK holds no valid position");
  EXPECT_EQ(screen.TextAt(6, 19, 42), "Press any key to enter your station again.");
  tmux.Type("x");
  WaitAt(tmux, 8, 7, "Name? ");
  tmux.Keys({"C-c"});
  tmux.WaitForText("Hit any key to return to system");
  tmux.Type("x");
  tmux.End();
  EXPECT_EQ(ReadWholeFile(directory / "TRVMAIN.CFG"), noPosition) << "trvsetup stored nothing";
}

}  // namespace tarvek

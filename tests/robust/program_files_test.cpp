// The bad-file cases at the level of the real programs in a real terminal:
// the fatal error report on the screen, a non-zero exit status, the
// terminal's settings as they were, and the files untouched.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "tests/support/process_reading.h"
#include "tests/support/program_session.h"
#include "tests/support/trvmain_screen.h"

namespace tarvek {

namespace fs = std::filesystem;

namespace {

const std::string Answers = "Op\rW9XYZ\rChicago\rIL\rUSA\r41.93\r87.82\ry\r";
const std::string TwoRecords = ChicagoStation() + std::string(98, 'S');

struct Ending {
  CapturedScreen Report;  // the screen with the report, before its key
  CapturedScreen Last;    // the screen once the program has ended
  std::string Status;
  bool SettingsKept = false;
  bool Ended = false;
};

class ProgramFiles : public TerminalTest<> {
 protected:
  // Starts the program from the shell, lets drive take it to its report,
  // answers the report's key and reads what the shell saw.
  Ending RunToReport(const ProgramPlace& place, const std::string& program, const StartOptions& options,
                     const std::function<void(TmuxSession&)>& drive) {
    Ending ending;
    ProgramSession tmux(place);
    int pid = tmux.Start(program, options);
    drive(tmux);
    ending.Report = tmux.WaitForText("Hit any key to return to system");
    tmux.Keys({"x"});
    ending.Ended = pid != 0 && EndsWithin(pid, 5000);
    ProgramEnd end = tmux.End();
    ending.Last = tmux.Capture();
    ending.Status = end.Status;
    ending.SettingsKept = end.Before == end.After && !end.Before.empty();
    return ending;
  }

  void ExpectReport(const Ending& ending, const std::string& line) {
    EXPECT_TRUE(ending.Report.Contains(line)) << ending.Report.Dump();
    EXPECT_TRUE(ending.Ended) << "the program ends after the report's key";
    EXPECT_EQ(ending.Status, "status=1\n");
    EXPECT_TRUE(ending.SettingsKept) << "stty -g differs after the program";
    EXPECT_TRUE(ending.Last.Contains(line)) << "the report stays on the screen\n" << ending.Last.Dump();
  }
};

void AnswerQuestions(TmuxSession& tmux) {
  tmux.WaitForText("Name?");
  tmux.Type(Answers);
}

}  // namespace

// A QTH.DAT that cannot be opened ends the listing in the report, on rows
// that hold nothing else: the menu's frame and shadow are not among its lines.
TEST_F(ProgramFiles, PrefixFileThatCannotBeOpenedEndsTheListingInAReportOnClearRows) {
  struct Case {
    const char* name;
    std::function<void(const fs::path&)> make;
    std::string message;
  };
  const Case cases[] = {
      {"a directory", [](const fs::path& file) { fs::create_directory(file); }, "Path/File access error"},
      {"a symbolic link loop", [](const fs::path& file) { fs::create_symlink("QTH.DAT", file); }, "Symbolic link loop"},
      {"a link into a missing directory", [](const fs::path& file) { fs::create_symlink("gone/QTH.DAT", file); },
       "Path not found"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ProgramPlace place;
    place.PutStation();
    c.make(place.Work / "QTH.DAT");
    Ending ending = RunToReport(place, "trvmain", {}, [](TmuxSession& tmux) {
      ReachMainMenu(tmux);
      tmux.Keys({"Enter"});  // "Print list to screen"
    });
    std::string line = c.message + " in module TRVMAIN at address OpenRecordFile QTH.DAT";
    ExpectReport(ending, line);
    int row = 1;
    while (row < 23 && ending.Report.TextAt(row, 1, static_cast<int>(line.size())) != line) ++row;
    ASSERT_LT(row, 23) << ending.Report.Dump();
    EXPECT_EQ(ending.Report.TextAt(row, 1, 80), line + std::string(80 - line.size(), ' ')) << ending.Report.Dump();
    EXPECT_EQ(ending.Report.TextAt(row + 1, 1, 80), std::string(80, ' ')) << ending.Report.Dump();
    EXPECT_EQ(ending.Report.TextAt(row + 2, 1, 80), "Hit any key to return to system" + std::string(49, ' '))
        << ending.Report.Dump();
    // What stood there stands as it was.
    fs::file_status status = fs::symlink_status(place.Work / "QTH.DAT");
    EXPECT_TRUE(fs::is_directory(status) || fs::is_symlink(status));
  }
}

TEST_F(ProgramFiles, StationFileThatMayNotBeWrittenIsRefusedBeforeTheFirstQuestion) {
  if (std::string why = NobodyUnavailable(); !why.empty()) GTEST_SKIP() << why;
  ProgramPlace place;
  place.WriteWork("TRVMAIN.CFG", TwoRecords, 0444);
  // trvsetup opens the file for writing first: the report comes before any
  // question, so that no answer is typed in vain.
  Ending ending = RunToReport(place, "trvsetup", {.AsNobody = true}, [](TmuxSession&) {});
  ExpectReport(ending, "Permission denied in module TRVSETUP at address OpenRecordFile TRVMAIN.CFG");
  EXPECT_FALSE(ending.Report.Contains("Name?")) << ending.Report.Dump();
  EXPECT_EQ(place.ReadWork("TRVMAIN.CFG"), TwoRecords);
}

TEST_F(ProgramFiles, TrvmainReadsAStationFileThatMayNotBeWritten) {
  // Only trvsetup writes the station file: trvmain goes on to its title
  // screen and lists from a file it may only read.
  if (std::string why = NobodyUnavailable(); !why.empty()) GTEST_SKIP() << why;
  ProgramPlace place;
  place.WriteWork("TRVMAIN.CFG", ChicagoStation(), 0444);
  place.PutPrefixes(3);
  ProgramSession tmux(place);
  tmux.Start("trvmain", {.AsNobody = true});
  ReachMainMenu(tmux);
  tmux.Keys({"Enter"});  // "Print list to screen"
  CapturedScreen screen = tmux.WaitForText("All bearings are computed to");
  EXPECT_FALSE(screen.Contains("Hit any key")) << screen.Dump();
  tmux.Keys({"C-c"});
  tmux.WaitForText("Hit any key to return to system");
  tmux.Keys({"x"});
  EXPECT_EQ(place.ReadWork("TRVMAIN.CFG"), ChicagoStation());
}

TEST_F(ProgramFiles, ReadOnlyWorkingDirectoryIsPermissionDenied) {
  if (std::string why = NobodyUnavailable(); !why.empty()) GTEST_SKIP() << why;
  ProgramPlace place;
  fs::permissions(place.Work, fs::perms(0555));
  Ending ending = RunToReport(place, "trvmain", {.AsNobody = true}, [](TmuxSession&) {});
  ExpectReport(ending, "Permission denied in module TRVMAIN at address OpenRecordFile TRVMAIN.CFG");
  EXPECT_TRUE(fs::is_empty(place.Work));
}

TEST_F(ProgramFiles, FullDiskWhileTrvsetupWritesKeepsTheOldRecord) {
  ProgramPlace place;
  place.WriteWork("TRVMAIN.CFG", TwoRecords);
  // Room for half a record: the write fails part-way, as on a full disk.
  Ending ending = RunToReport(place, "trvsetup", {.FileSizeLimit = 50}, AnswerQuestions);
  ExpectReport(ending, "Disk full in module TRVSETUP at address WriteRecord TRVMAIN.CFG");
  EXPECT_EQ(place.ReadWork("TRVMAIN.CFG"), TwoRecords);
}

TEST_F(ProgramFiles, MissingSiblingProgramIsFileNotFound) {
  {
    ProgramPlace place(Copies::TrvsetupOnly);
    Ending ending = RunToReport(place, "trvsetup", {}, AnswerQuestions);
    ExpectReport(ending, "File not found in module TRVSETUP at address RunProgram TRVMAIN");
    EXPECT_EQ(place.ReadWork("TRVMAIN.CFG"), ChicagoStation()) << "the record is stored before the hand-over";
  }
  {
    ProgramPlace place(Copies::TrvmainOnly);
    Ending ending = RunToReport(place, "trvmain", {}, [](TmuxSession& tmux) {
      tmux.WaitForText("Press any key to create the file now.");
      tmux.Keys({"Enter"});
    });
    ExpectReport(ending, "File not found in module TRVMAIN at address RunProgram TRVSETUP");
    EXPECT_EQ(place.ReadWork("TRVMAIN.CFG"), "");
  }
}

TEST_F(ProgramFiles, SiblingThatIsNoProgramIsAnAccessErrorAndTheTerminalComesBack) {
  // The hand-over gives the terminal back before it starts the sibling; when
  // the start fails, the program takes the terminal again for its report.
  ProgramPlace place(Copies::TrvsetupOnly);
  {
    std::ofstream out(place.Bin / "trvmain");
    out << "no program, only text\n";
  }
  fs::permissions(place.Bin / "trvmain", fs::perms(0755));
  Ending ending = RunToReport(place, "trvsetup", {}, AnswerQuestions);
  ExpectReport(ending, "Path/File access error in module TRVSETUP at address RunProgram TRVMAIN");
  EXPECT_FALSE(ending.Report.CursorVisible);
}

}  // namespace tarvek

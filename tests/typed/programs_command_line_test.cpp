// The five programs' command lines as a user meets them, without a terminal:
// what the user gave comes back printable on one line, the same things are
// answered alike, and a closed standard output is no success.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/temp_directory.h"

namespace tarvek {

namespace {

struct Program {
  const char* Name;
  const char* Path;
};

const Program Programs[] = {{"trvmain", TRVMAIN_PROGRAM},
                            {"trvsetup", TRVSETUP_PROGRAM},
                            {"trvbeam", TRVBEAM_PROGRAM},
                            {"trvmap", TRVMAP_PROGRAM},
                            {"qthpack", QTHPACK_PROGRAM}};

struct ProgramRun {
  int Status = -1;
  std::string Out;
  std::string Err;
};

// Runs the program in the directory with no terminal: standard input from
// /dev/null, standard output into a file (or closed), standard error into a
// file; TARVEK_UNITS set to units, or unset.
ProgramRun RunProgram(const std::filesystem::path& directory, const char* program,
                      const std::vector<std::string>& arguments, const char* units = nullptr, bool closeOut = false) {
  std::filesystem::path out = directory / ".out";
  std::filesystem::path err = directory / ".err";
  pid_t pid = fork();
  if (pid == 0) {
    if (chdir(directory.c_str()) != 0) _exit(126);
    int in = open("/dev/null", O_RDONLY);
    int o = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    int e = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(in, STDIN_FILENO);
    dup2(o, STDOUT_FILENO);
    dup2(e, STDERR_FILENO);
    for (int fd : {in, o, e}) close(fd);
    if (closeOut) close(STDOUT_FILENO);
    if (units) {
      setenv("TARVEK_UNITS", units, 1);
    } else {
      unsetenv("TARVEK_UNITS");
    }
    std::vector<char*> argv{const_cast<char*>(program)};
    for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(program, argv.data());
    _exit(127);
  }
  ProgramRun run;
  int status = 0;
  if (pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status)) run.Status = WEXITSTATUS(status);
  run.Out = ReadWholeFile(out);
  run.Err = ReadWholeFile(err);
  std::filesystem::remove(out);
  std::filesystem::remove(err);
  return run;
}

// Whether every byte is printable ASCII or a byte of UTF-8 above it, and the
// text ends in its only line end: no control reaches the terminal.
bool OnePrintableLine(const std::string& text) {
  if (text.empty() || text.back() != '\n') return false;
  return std::none_of(text.begin(), text.end() - 1, [](char c) {
    auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7F;
  });
}

// The first line of the text.
std::string FirstLine(const std::string& text) { return text.substr(0, text.find('\n') + 1); }

class ProgramsCommandLine : public ::testing::Test {
 protected:
  TempDirectory dir{"tarvek-command-line-"};
};

}  // namespace

// Whatever the user gave comes back in a message printable, on one line,
// and a long text cut: no escape clears the screen, sets the title or
// moves the cursor, no line end splits the message.
TEST_F(ProgramsCommandLine, WhatTheUserGaveComesBackPrintableOnOneLine) {
  const std::string clear = "\x1b[2J\x1b[HZZ\x1b[5m";
  const std::string title = "\x1b]2;pwned\a";
  const std::string huge = "--" + std::string(100000, 'x');
  for (const Program& program : Programs) {
    SCOPED_TRACE(program.Name);
    std::string name = program.Name;
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"--" + clear}, {"--a\nb"}, {huge}, {title}, {"--=\x1b[2J"}}) {
      ProgramRun run = RunProgram(dir.Path(), program.Path, arguments);
      EXPECT_EQ(run.Status, 2) << run.Err;
      EXPECT_TRUE(run.Err.starts_with(name + ": ")) << run.Err;
      EXPECT_TRUE(OnePrintableLine(FirstLine(run.Err))) << run.Err;
      EXPECT_LT(FirstLine(run.Err).size(), 120u) << "a long option is cut";
      EXPECT_EQ(run.Out, "");
    }
    ProgramRun unknown = RunProgram(dir.Path(), program.Path, {"--a\nb"});
    EXPECT_EQ(FirstLine(unknown.Err), name + ": unknown option --a?b (try --help)\n");
    ProgramRun cut = RunProgram(dir.Path(), program.Path, {huge});
    EXPECT_EQ(FirstLine(cut.Err), name + ": unknown option --" + std::string(55, 'x') + "... (try --help)\n");
    if (name == "qthpack") continue;  // it takes no unit
    ProgramRun units = RunProgram(dir.Path(), program.Path, {}, "\x1b]2;pwned\a");
    EXPECT_EQ(units.Status, 2);
    EXPECT_EQ(units.Err, name + ": TARVEK_UNITS takes km or miles, not \"?]2;pwned?\"\n");
  }
  // The arguments of a program that takes none.
  ProgramRun setup = RunProgram(dir.Path(), TRVSETUP_PROGRAM, {title});
  EXPECT_EQ(setup.Err, "trvsetup: unexpected argument '?]2;pwned?' (try --help)\n");
}

// The values of the programs' own options, and the names of files, in
// their messages.
TEST_F(ProgramsCommandLine, OptionValuesAndFileNamesComeBackPrintable) {
  struct Case {
    const char* program;
    std::vector<std::string> arguments;
    int status;
    std::string err;
  };
  const Case cases[] = {
      {TRVMAP_PROGRAM,
       {"--paper", "\x1b[31mred"},
       2,
       "trvmap: --paper takes a paper libpaper knows (a4, letter, a3, a2, a1, tabloid, ledger, legal; paperconf -a "
       "lists them), not \"?[31mred\" (try --help)\n"},
      {TRVMAP_PROGRAM,
       {"--size", "9x9\x1b[2J"},
       2,
       "trvmap: --size takes WIDTHxHEIGHT in pixels, each side 240 to 8192 (1920x1080), not \"9x9?[2J\" (try "
       "--help)\n"},
      {TRVMAP_PROGRAM,
       {"--station", "EN61\x1b[5m"},
       2,
       "trvmap: --station takes LAT,LON (41.93,87.82 or 41.93N,87.82W) or a grid locator (EN61), not "
       "\"EN61?[5m\" (try --help)\n"},
      {TRVBEAM_PROGRAM,
       {"--spots", "--count", "\x1b[2J"},
       2,
       "trvbeam: --count takes a number of spots, 1 or more, not \"?[2J\" (try --help)\n"},
      {TRVMAP_PROGRAM,
       {"--night=\x1b[H"},
       2,
       "trvmap: --night takes a moment as YYYY-MM-DDTHH:MMZ, not \"?[H\" (try --help)\n"},
      {TRVBEAM_PROGRAM,
       {"--format", "\x1b[2Jcsv"},
       2,
       "trvbeam: --format takes text, csv or json, not \"?[2Jcsv\" (try --help)\n"},
      {TRVBEAM_PROGRAM,
       {"--date", "2024\n06-21"},
       2,
       "trvbeam: --date takes a day as YYYY-MM-DD, not \"2024?06-21\" (try --help)\n"},
      {TRVBEAM_PROGRAM, {"--station", "4\x1b[2J,87", "W6"}, 2, "trvbeam: the latitude is no number: \"4?[2J\"\n"},
      {TRVBEAM_PROGRAM,
       {"--station", "EN61\x1b[5m", "W6"},
       2,
       "trvbeam: --station takes LAT,LON (41.93,87.82 or 41.93N,87.82W) or a grid locator (EN61), not "
       "\"EN61?[5m\"\n"},
      {QTHPACK_PROGRAM, {"in\x1b[2J.csv", "OUT.DAT"}, 1, "qthpack: cannot read in?[2J.csv: it is missing\n"},
      {QTHPACK_PROGRAM, {"--dump", "a\nb.DAT"}, 1, "qthpack: cannot read a?b.DAT: it is missing\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments.front());
    ProgramRun run = RunProgram(dir.Path(), c.program, c.arguments);
    EXPECT_EQ(run.Status, c.status);
    EXPECT_EQ(run.Err, c.err);
  }
  // The name of a file that cannot be written.
  std::filesystem::create_directory(dir.Path() / "m\x1b[2J.csv");
  ProgramRun dump = RunProgram(dir.Path(), QTHPACK_PROGRAM, {"--dump", "/dev/null", "m\x1b[2J.csv"});
  EXPECT_EQ(dump.Status, 1);
  EXPECT_EQ(dump.Err, "qthpack: cannot write m?[2J.csv: it is a directory\n");
}

// --help and --version written to a closed standard output are no success,
// in every program: the one that links hamlib too, whose loading opens a
// socket that would take the closed stream's number.
TEST_F(ProgramsCommandLine, HelpAndVersionToAClosedStandardOutputFail) {
  for (const Program& program : Programs) {
    SCOPED_TRACE(program.Name);
    for (const char* option : {"--help", "--version"}) {
      SCOPED_TRACE(option);
      ProgramRun run = RunProgram(dir.Path(), program.Path, {option}, nullptr, true);
      EXPECT_EQ(run.Status, 1);
      EXPECT_EQ(run.Err, "");
    }
  }
}

// The same things are answered alike by every program: the usage in one
// form, naming --help and --version; an argument beside either a fault.
TEST_F(ProgramsCommandLine, EveryProgramAnswersTheSameThingsAlike) {
  for (const Program& program : Programs) {
    SCOPED_TRACE(program.Name);
    std::string name = program.Name;
    ProgramRun help = RunProgram(dir.Path(), program.Path, {"--help"});
    EXPECT_EQ(help.Status, 0);
    EXPECT_TRUE(help.Out.starts_with("Usage: " + name + " ")) << help.Out;
    EXPECT_NE(help.Out.find("--help"), std::string::npos) << help.Out;
    EXPECT_NE(help.Out.find("--version"), std::string::npos) << help.Out;
    for (const char* option : {"--help", "--version", "-h"}) {
      SCOPED_TRACE(option);
      for (const std::vector<std::string>& arguments :
           {std::vector<std::string>{option, "extra"}, {"extra", option}, {option, "--", "-"}}) {
        ProgramRun run = RunProgram(dir.Path(), program.Path, arguments);
        EXPECT_EQ(run.Status, 2) << run.Out;
        EXPECT_EQ(run.Out, "");
        std::string extra = arguments.back() == "-" ? "-" : "extra";
        EXPECT_EQ(FirstLine(run.Err), name + ": unexpected argument '" + extra + "' (try --help)\n");
      }
    }
    ProgramRun noName = RunProgram(dir.Path(), program.Path, {"--=x"});
    EXPECT_EQ(noName.Status, 2);
    EXPECT_EQ(FirstLine(noName.Err), name + ": unknown option --=x (try --help)\n");
  }
}

// The build puts the five programs in one place, build/bin/, as the README
// says.
TEST_F(ProgramsCommandLine, TheBuildPutsTheProgramsInOneDirectory) {
  for (const Program& program : Programs) {
    SCOPED_TRACE(program.Name);
    std::filesystem::path path = program.Path;
    EXPECT_EQ(path.filename(), program.Name);
    EXPECT_EQ(path.parent_path().filename(), "bin");
    EXPECT_EQ(path.parent_path(), std::filesystem::path(TRVMAIN_PROGRAM).parent_path());
  }
}

}  // namespace tarvek

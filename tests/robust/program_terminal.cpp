/*
 * Sets up a temporary directory tree for the real programs, starts them by typing into a shell in
 * a tmux terminal, and watches them from outside through /proc and captured screens. The shell
 * writes the exit status and the stty settings to files under Out, and the test reads them from
 * there. The settings must be saved before the program starts, and the status read before another
 * command replaces it. The process searches poll until a deadline and then answer 0, so a caller
 * has to check the pid it gets.
 */
#include "tests/robust/program_terminal.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <thread>

#include "records/station_file.h"

namespace fs = std::filesystem;

namespace {

// Read with plain calls: a /proc file of a process or thread that ends
// meanwhile fails to read (ESRCH), which a stream would throw for.
std::string ReadText(const fs::path& path) {
  std::string text;
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return text;
  char buffer[4096];
  ssize_t got;
  // An interrupted read is tried again; any other error ends the loop with the text read so far. A
  // caller therefore cannot tell a missing file from an empty one.
  while ((got = read(fd, buffer, sizeof buffer)) > 0 || (got < 0 && errno == EINTR)) {
    if (got > 0) text.append(buffer, static_cast<std::size_t>(got));
  }
  close(fd);
  return text;
}

struct ProcessInfo {
  char State = 0;
  int Parent = 0;
  std::string Name;
  int ExitCode = 0;  // the wait status of a zombie
};

// What /proc/pid/stat says of a process; false when it is gone (read with
// plain calls: a process may vanish mid-read).
bool ReadProcess(int pid, ProcessInfo& info) {
  std::string stat;
  int fd = open(("/proc/" + std::to_string(pid) + "/stat").c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  char buffer[1024];
  ssize_t got = read(fd, buffer, sizeof buffer);
  close(fd);
  if (got > 0) stat.assign(buffer, static_cast<std::size_t>(got));
  std::size_t open = stat.find('(');
  // The name may itself hold spaces or brackets, so it runs from the first "(" to the last ")".
  // From "12 (a b) S 7 ..." come the name "a b", state S and parent 7; splitting at spaces from
  // the start would shift every later field.
  std::size_t close = stat.rfind(')');
  if (open == std::string::npos || close == std::string::npos) return false;
  info.Name = stat.substr(open + 1, close - open - 1);
  std::istringstream rest(stat.substr(close + 1));
  rest >> info.State >> info.Parent;
  std::string field;
  while (rest >> field) info.ExitCode = std::atoi(field.c_str());  // the last field
  return true;
}

}  // namespace

// Gives the reason for skipping a test, or an empty string when programs can be run as nobody.
std::string NobodyUnavailable() {
  if (geteuid() != 0) return "the tests do not run as root, so they cannot run a program as nobody";
  if (access("/usr/bin/setpriv", X_OK) != 0 && access("/bin/setpriv", X_OK) != 0) return "setpriv is not installed";
  return "";
}

ProgramPlace::ProgramPlace(bool withMain, bool withSetup) {
  std::random_device random;
  Root = fs::temp_directory_path() / ("tarvek-robust-" + std::to_string(random()));
  Bin = Root / "bin";
  Work = Root / "work";
  Out = Root / "out";
  // The modes are set explicitly because the umask may have narrowed them, and a program run as
  // nobody must still be able to pass through these directories.
  for (const fs::path& p : {Root, Bin, Work, Out}) {
    fs::create_directories(p);
    fs::permissions(p, fs::perms(0755));
  }
  if (withMain) fs::copy_file(TRVMAIN_PROGRAM, Bin / "trvmain");
  if (withSetup) fs::copy_file(TRVSETUP_PROGRAM, Bin / "trvsetup");
  for (const fs::directory_entry& entry : fs::directory_iterator(Bin)) fs::permissions(entry.path(), fs::perms(0755));
}

ProgramPlace::~ProgramPlace() {
  std::error_code ignored;
  // A test may have made Work read-only, and its files could then not be removed by an ordinary
  // user. The error_code overloads keep the destructor from throwing.
  fs::permissions(Work, fs::perms(0755), ignored);
  fs::remove_all(Root, ignored);
}

// The inner block closes the stream, and so flushes it, before the mode changes. Setting a mode
// such as 0444 only afterwards lets the file be written first.
void ProgramPlace::WriteWork(const std::string& name, const std::string& bytes, int mode) const {
  {
    std::ofstream out(Work / name, std::ios::binary);
    out << bytes;
  }
  fs::permissions(Work / name, fs::perms(mode));
}

std::string ProgramPlace::ReadWork(const std::string& name) const { return ReadText(Work / name); }
std::string ProgramPlace::ReadOut(const std::string& name) const { return ReadText(Out / name); }

void ProgramPlace::CopyPrefixFile(int records) const {
  std::string all = ReadText(TARVEK_QTH_DAT);
  // Records are 66 bytes, so 3 records keep the first 198 bytes. The minimum stops resize from
  // padding a shorter file with zero bytes, and a count of 0 or less keeps the whole file.
  if (records > 0) all.resize(std::min(all.size(), static_cast<std::size_t>(records) * 66));
  WriteWork("QTH.DAT", all);
}

std::string ProgramPlace::Framed(const std::string& program) const {
  std::string out = Out.string();
  // The semicolons let the later commands run even when the program fails, and $? has to be read
  // directly after it. "after" is written last, so once it holds a line the status is complete
  // too.
  return "stty -g > " + out + "/before; " + Program(program) + "; echo status=$? > " + out + "/status; stty -g > " +
         out + "/after";
}

void ProgramPlace::SaveTerminalSettings(TmuxSession& tmux) const {
  tmux.Type("stty -g > " + (Out / "before").string(), true);
  WaitForLine(tmux, Out / "before");
}

void ProgramPlace::ReadStatusAndSettings(TmuxSession& tmux) const {
  tmux.Type("echo status=$? > " + (Out / "status").string() + "; stty -g > " + (Out / "after").string(), true);
  WaitForLine(tmux, Out / "after");
}

std::string ChicagoStation() {
  StationRecordBytes b = EncodeStationRecord(MakeStationRecord("Op", "W9XYZ", "Chicago", "IL", "USA", 41.93f, 87.82f));
  return std::string(b.begin(), b.end());
}

// The shell creates the file empty before the command writes to it, so existence proves nothing.
// The closing newline shows that the line is whole.
void WaitForLine(TmuxSession& tmux, const fs::path& file) {
  tmux.WaitFor([&](const CapturedScreen&) {
    std::string text = ReadText(file);
    return !text.empty() && text.back() == '\n';
  });
}

// Finds only a direct child of the shell; a program behind another shell needs DescendantPid.
// Returns 0 when none appears within ten seconds.
int ProgramPid(TmuxSession& tmux, const std::string& name) {
  int shell = tmux.ShellPid();
  auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (std::chrono::steady_clock::now() < end) {
    for (const fs::directory_entry& entry : fs::directory_iterator("/proc")) {
      std::string file = entry.path().filename().string();
      if (file.empty() || file.find_first_not_of("0123456789") != std::string::npos) continue;
      ProcessInfo info;
      if (ReadProcess(std::stoi(file), info) && info.Parent == shell && info.Name == name) return std::stoi(file);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return 0;
}

// A zombie counts as ended, since its parent may not have collected it yet. The signal stays -1
// when the process vanished before its status was seen, or when time ran out.
bool EndsWithin(int pid, int timeoutMs, int* signal) {
  auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  if (signal != nullptr) *signal = -1;
  while (true) {
    ProcessInfo info;
    if (!ReadProcess(pid, info)) return true;
    if (info.State == 'Z' || info.State == 'X') {
      // The low seven bits of a wait status hold the signal: 139 (128 + 11, with a core dump)
      // gives 11, while 256, an exit with status 1, gives 0.
      if (signal != nullptr) *signal = info.ExitCode & 0x7f;
      return true;
    }
    if (std::chrono::steady_clock::now() >= end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

int DescendantPid(TmuxSession& tmux, const std::string& name) {
  int shell = tmux.ShellPid();
  auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (std::chrono::steady_clock::now() < end) {
    std::map<int, ProcessInfo> processes;
    for (const fs::directory_entry& entry : fs::directory_iterator("/proc")) {
      std::string file = entry.path().filename().string();
      if (file.empty() || file.find_first_not_of("0123456789") != std::string::npos) continue;
      ProcessInfo info;
      if (ReadProcess(std::stoi(file), info)) processes[std::stoi(file)] = info;
    }
    for (const auto& [pid, info] : processes) {
      if (info.Name != name) continue;
      // Climbs the parents within one snapshot. With shell 100, bash 120 and program 121, up is
      // 120 and then 100, a match. A parent missing from the snapshot becomes 0 and ends the
      // climb.
      for (int up = info.Parent; up > 1; up = processes.count(up) ? processes[up].Parent : 0) {
        if (up == shell) return pid;
      }
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return 0;
}

int StartFromShell(TmuxSession& tmux, const ProgramPlace& place, const std::string& program) {
  place.SaveTerminalSettings(tmux);
  tmux.Type(place.Program(program), true);
  return ProgramPid(tmux, program);
}

int StartUnderPlainShell(TmuxSession& tmux, const ProgramPlace& place, const std::string& program) {
  // The single quotes keep the outer shell from expanding $?, so the inner bash fills in the
  // program's own status. The framed command must therefore contain no single quote itself.
  tmux.Type("bash -c '" + place.Framed(program) + "'", true);
  return DescendantPid(tmux, program);
}

CapturedScreen ReachMainMenu(TmuxSession& tmux) {
  tmux.WaitForText(TitlePrompt, std::chrono::seconds(15));
  tmux.Keys({"Enter"});
  // The title alone could show on a half-drawn menu, so the highlight on the first item is awaited
  // as well.
  return tmux.WaitFor([](const CapturedScreen& s) { return s.Contains("Main Menu") && HighlightedItem(s) == 1; });
}

// The bar is light grey behind red in columns 28 to 50 of rows 10 to 13;
// the other rows show the window's red.
int HighlightedItem(const CapturedScreen& screen) {
  if (screen.Cells.size() < 25 || screen.Cells[0].size() < 80) return 0;
  int found = 0;
  for (int item = 1; item <= 4; ++item) {
    int row = 9 + item;
    bool bar = true, normal = true;
    for (int column = 28; column <= 50; ++column) {
      bar = bar && screen.At(row, column).Background == 7;
      normal = normal && screen.At(row, column).Background == 1;
    }
    // Two bars, or a row that is neither wholly bar nor wholly normal, mean a screen caught while
    // being redrawn; the answer is then 0, as when no item is highlighted.
    if (bar && found != 0) return 0;
    if (bar) found = item;
    if (!bar && !normal) return 0;
  }
  return found;
}

// Rows count from 1, and both screens must reach toRow. Only glyphs, colours and blinking are
// compared, so a moved cursor makes no difference.
bool SameCells(const CapturedScreen& a, const CapturedScreen& b, int fromRow, int toRow) {
  if (a.Cells.size() < static_cast<std::size_t>(toRow) || b.Cells.size() < static_cast<std::size_t>(toRow)) return false;
  for (int row = fromRow; row <= toRow; ++row) {
    if (a.Cells[row - 1].size() != b.Cells[row - 1].size()) return false;
    for (std::size_t column = 0; column < a.Cells[row - 1].size(); ++column) {
      const CapturedCell& x = a.Cells[row - 1][column];
      const CapturedCell& y = b.Cells[row - 1][column];
      if (x.Glyph != y.Glyph || x.Foreground != y.Foreground || x.Background != y.Background || x.Blink != y.Blink) {
        return false;
      }
    }
  }
  return true;
}

// The screen counts as settled when two captures 250 ms apart match. After 50 rounds, at least
// 12.5 seconds, the latest capture is returned even if it is still changing.
CapturedScreen Settled(TmuxSession& tmux) {
  CapturedScreen last = tmux.Capture();
  for (int i = 0; i < 50; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(250));
    CapturedScreen now = tmux.Capture();
    if (SameCells(now, last)) return now;
    last = now;
  }
  return last;
}

void ExpectTerminalGivenBack(TmuxSession& tmux, const ProgramPlace& place, const std::string& status) {
  WaitForLine(tmux, place.Out / "after");
  EXPECT_EQ(place.ReadOut("status"), status);
  // Two empty files would also compare equal below, so this check makes sure settings were really
  // recorded.
  EXPECT_FALSE(place.ReadOut("before").empty());
  EXPECT_EQ(place.ReadOut("before"), place.ReadOut("after")) << "the terminal's settings are given back";
  ExpectCleanPrompt(tmux);
}

void ExpectCleanPrompt(TmuxSession& tmux) {
  // The shell's next prompt, "$ " with the cursor behind it.
  CapturedScreen screen = tmux.WaitFor([](const CapturedScreen& s) {
    // The prompt fills columns 1 and 2, so a cursor in column 3 means nothing has been typed
    // behind it.
    return s.CursorColumn == 3 && s.TextAt(s.CursorRow, 1, 2) == "$ ";
  });
  ASSERT_EQ(screen.TextAt(screen.CursorRow, 1, 2), "$ ") << screen.Dump();
  EXPECT_TRUE(screen.CursorVisible) << "the cursor is shown again";
  const CapturedCell& prompt = screen.At(screen.CursorRow, 1);
  EXPECT_EQ(prompt.Foreground, -1) << "the colours are reset\n" << screen.Dump();
  EXPECT_EQ(prompt.Background, -1) << "the colours are reset\n" << screen.Dump();
}

// Adds up the voluntary context switches of the process's threads, which grow each time a thread
// blocks; comparing two calls shows how busy a waiting program is. Returns -1 when no count could
// be read, which differs from a true 0.
long Wakeups(int pid) {
  std::error_code error;
  long total = 0;
  bool any = false;
  for (const fs::directory_entry& task : fs::directory_iterator("/proc/" + std::to_string(pid) + "/task", error)) {
    std::istringstream status(ReadText(task.path() / "status"));
    std::string line;
    while (std::getline(status, line)) {
      // Matching at the start of the line leaves out the "nonvoluntary_ctxt_switches:" line, which
      // contains the same text.
      if (line.starts_with("voluntary_ctxt_switches:")) {
        total += std::atol(line.c_str() + line.find(':') + 1);
        any = true;
      }
    }
  }
  return any ? total : -1;
}

bool TerminalSettingsOf(int pid, termios& settings) {
  // Opens the terminal behind the process's standard input. O_NOCTTY keeps it from becoming the
  // test's own controlling terminal, and O_NONBLOCK keeps the open from waiting.
  int fd = open(("/proc/" + std::to_string(pid) + "/fd/0").c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  bool read = tcgetattr(fd, &settings) == 0;
  close(fd);
  return read;
}

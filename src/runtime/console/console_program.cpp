// The console's life: start, the hand-over to the other program, the end and its reports.
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <climits>
#include <string_view>
#include <vector>

#include "runtime/console/console.h"
#include "runtime/console/console_errors.h"
#include "runtime/console/console_session.h"
#include "runtime/console/console_state.h"

namespace tarvek {

namespace {

std::string ExecutableDirectory() {
  char path[PATH_MAX];
  ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
  if (length <= 0) return ".";
  std::string full(path, static_cast<std::size_t>(length));
  std::size_t slash = full.rfind('/');
  return slash == std::string::npos ? "." : full.substr(0, slash);
}

std::string ExecMessage(int error) {
  switch (error) {
    case ENOENT:
    case ENOTDIR: return "File not found";
    case EACCES:
    case EPERM:
    case ENOEXEC:
    case EISDIR:
    case ETXTBSY: return "Path/File access error";
    case EMFILE:
    case ENFILE: return "Too many files";
    case ENOMEM:
    case E2BIG: return "Out of memory";
    default: return MessageForErrno(error);
  }
}

}  // namespace

ConsoleState& Console() {
  static ConsoleState state;
  return state;
}

void StartConsole(std::string programName, ConsoleParts parts) {
  ConsoleState& c = Console();
  c = ConsoleState{};
  c.Started = true;
  c.ProgramName = std::move(programName);
  c.ProgramDirectory = ExecutableDirectory();
  c.Backend = std::move(parts.Backend);
  c.Sound = parts.Sound ? std::move(parts.Sound) : std::make_unique<SilentSpeaker>();
  c.PrinterOut = std::move(parts.Printer);
}

void StopConsole(bool silent) {
  ConsoleState& c = Console();
  if (!c.Started) return;
  for (auto& slot : c.Files) {
    if (slot) close(slot->Descriptor);
    slot.reset();
  }
  c.Sound->Stop();
  // An unfinished printer job is withdrawn, not printed in part.
  c.PrinterOut.reset();
  c.Cursor.Visible = false;
  if (!silent) c.Backend->Present(c.Grid, c.Cursor);
  c.Backend->Finish(silent);
  c.Started = false;
}

void SetProgramDirectory(std::string directory) { Console().ProgramDirectory = std::move(directory); }

const std::string& ProgramDirectory() { return Console().ProgramDirectory; }

std::string InstalledDataDirectory() { return ProgramDirectory() + "/../share/tarvek"; }

const std::string& ProgramName() { return Console().ProgramName; }

bool ConsoleIsMonochrome() { return Console().Backend->IsMonochrome(); }

void RunProgram(std::string_view programName) {
  ConsoleState& c = Console();
  std::string location = "RunProgram " + std::string(programName);
  CloseFile();
  std::string file;
  for (char ch : programName) file.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(ch))));
  std::string path = c.ProgramDirectory + "/" + file;
  struct stat info {};
  if (stat(path.c_str(), &info) != 0) throw ConsoleFailure(ExecMessage(errno), location);
  if (!S_ISREG(info.st_mode) || access(path.c_str(), X_OK) != 0)
    throw ConsoleFailure("Path/File access error", location);
  c.Cursor.Visible = false;
  c.Backend->Present(c.Grid, c.Cursor);
  // The sound device is let go before the other program starts, so that it
  // finds the device free; silence keeps time should the start fail.
  c.Sound = std::make_unique<SilentSpeaker>();
  int error = c.Backend->ExecProgram(path);
  throw ConsoleFailure(ExecMessage(error), location);
}

void EndProgram() {
  CloseFile();
  throw ProgramExit{0, false};
}

namespace {

// Both reports stand on rows that hold nothing else, in the console's first
// colours: every row the report moves onto is blanked before it is written.
// From row 25, which lies outside the scrolling rows (a page's prompt), the
// report goes on at the foot of rows 1 to 24, row 25 blanked, so that it
// scrolls as the other rows do and nothing stands below it.
struct ReportRows {
  ReportRows() {
    ConsoleState& c = Console();
    // A picture of the whole terminal gives way: the report is on the screen.
    c.Picture.reset();
    c.Foreground = 7;
    c.Background = 0;
    c.ReportRows = true;
    if (c.Row == ScreenRows) {
      for (int column = 1; column <= ScreenColumns; ++column) c.Grid.At(ScreenRows, column) = Cell{' ', 0x07};
      c.Row = ScreenRows - 1;
      c.Column = ScreenColumns + 1;
    }
  }
  ~ReportRows() { Console().ReportRows = false; }
  ReportRows(const ReportRows&) = delete;
  ReportRows& operator=(const ReportRows&) = delete;
};

// A report's text in lines of at most 80 characters, broken at blanks (a
// word longer than a line is cut), so that a long message from outside (lp's
// own words) wraps within the screen and keeps its words whole.
std::vector<std::string> ReportLines(std::string_view text) {
  std::vector<std::string> lines;
  std::string line;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = text.find(' ', at);
    std::string_view word = text.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at);
    at = end == std::string_view::npos ? text.size() : end + 1;
    while (!word.empty()) {
      std::size_t room = ScreenColumns - line.size() - (line.empty() ? 0 : 1);
      if (word.size() <= room) {
        if (!line.empty()) line += ' ';
        line += word;
        word = {};
      } else if (!line.empty()) {
        lines.push_back(std::move(line));
        line.clear();
      } else {
        lines.emplace_back(word.substr(0, ScreenColumns));
        word.remove_prefix(ScreenColumns);
      }
    }
  }
  if (!line.empty() || lines.empty()) lines.push_back(std::move(line));
  return lines;
}

// How both reports end: the prompt, a key typed once it stands there (keys
// typed before do not count), and the line end below it.
void HitAnyKeyToReturn() {
  ConsoleState& c = Console();
  PrintText(Target::Screen, "Hit any key to return to system", NoLineEnd);
  c.Backend->Present(c.Grid, c.Cursor);
  DiscardTypedKeys();
  WaitForKey();
  ScreenLineEnd();
}

}  // namespace

void BreakReport() {
  ConsoleState& c = Console();
  c.Sound->Stop();
  c.Cursor.Visible = false;
  CloseFile();
  WithdrawPrinting();
  DiscardTypedKeys();
  ReportRows rows;
  // At the output position, the rest of its row blanked; the rows below it
  // are blanked as the report moves on.
  for (int column = c.Column; column <= ScreenColumns; ++column) c.Grid.At(c.Row, column) = Cell{' ', 0x07};
  PrintText(Target::Screen, "*Break*", WithLineEnd);
  HitAnyKeyToReturn();
}

void FatalErrorReport(const std::string& message, const std::string& location) {
  ConsoleState& c = Console();
  c.Sound->Stop();
  c.Cursor.Visible = false;
  for (auto& slot : c.Files) {
    if (slot) close(slot->Descriptor);
    slot.reset();
  }
  WithdrawPrinting();
  ReportRows rows;
  ScreenLineEnd();
  for (const std::string& line : ReportLines(message + " in module " + c.ProgramName + " at address " + location)) {
    PrintText(Target::Screen, line, WithLineEnd);
  }
  ScreenLineEnd();
  HitAnyKeyToReturn();
}

namespace {

// Runs a report; a second Ctrl+Break or a signal during it ends the program at once.
void RunReport(const std::function<void()>& report, ProgramOutcome& outcome, bool& silent) {
  try {
    report();
  } catch (const ProgramExit& exit) {
    silent = exit.Silent;
    if (exit.Status > 128) outcome.Signal = exit.Status - 128;
  } catch (const BreakRequested&) {
  } catch (const ConsoleFailure&) {
  }
}

}  // namespace

ProgramOutcome RunProgramBody(const std::function<void()>& body, bool& silent) {
  ProgramOutcome outcome;
  silent = false;
  try {
    body();
  } catch (const ProgramExit& exit) {
    outcome.Status = exit.Status;
    silent = exit.Silent;
    if (exit.Status > 128) outcome.Signal = exit.Status - 128;
  } catch (const BreakRequested&) {
    outcome.Status = 130;
    RunReport(BreakReport, outcome, silent);
  } catch (const ConsoleFailure& failure) {
    outcome.Status = 1;
    RunReport([&failure] { FatalErrorReport(failure.Message, failure.Location); }, outcome, silent);
  } catch (const std::bad_alloc&) {
    outcome.Status = 1;
    RunReport([] { FatalErrorReport("Out of memory", "new"); }, outcome, silent);
  }
  return outcome;
}

ProgramOutcome RunConsoleProgram(std::string programName, ConsoleParts parts, const std::function<void()>& body) {
  StartConsole(std::move(programName), std::move(parts));
  bool silent = false;
  ProgramOutcome outcome = RunProgramBody(body, silent);
  StopConsole(silent);
  return outcome;
}

}  // namespace tarvek

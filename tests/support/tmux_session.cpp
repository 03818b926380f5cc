/*
 * Drives a shell inside a detached tmux server and turns what its pane shows into cells a test can
 * compare. The constructor starts the server on a private socket, and later calls reach it through
 * Tmux, which names that socket. Type and Keys send input without waiting for its effect, so a
 * test follows them with WaitFor, WaitForText or Settled, which poll Capture. Capture hands tmux's
 * escaped text to ParseCapture, where ApplySgr keeps the current colours in a pen that is copied
 * into each cell.
 */
#include "tests/support/tmux_session.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <thread>

#include "model/records/cp437.h"
#include "tests/support/run_command.h"

extern char** environ;

namespace tarvek {

namespace {

// Applies one SGR sequence to the pen, code by code from left to right, so later codes win:
// "0;1;93" resets, sets bold, then sets foreground 93 - 90 + 8 = 11. An empty part counts as 0,
// and codes not listed are passed over.
void ApplySgr(const std::string& params, CapturedCell& pen) {
  std::vector<int> codes;
  std::stringstream in(params);
  std::string part;
  while (std::getline(in, part, ';')) codes.push_back(part.empty() ? 0 : std::stoi(part));
  // A bare ESC[m has no parameters and means reset.
  if (codes.empty()) codes.push_back(0);
  for (std::size_t i = 0; i < codes.size(); ++i) {
    int c = codes[i];
    if (c == 0) pen = CapturedCell{};
    else if (c == 1) pen.Bold = true;
    else if (c == 22) pen.Bold = false;
    else if (c == 5) pen.Blink = true;
    else if (c == 25) pen.Blink = false;
    else if (c == 7) pen.Reverse = true;
    else if (c == 27) pen.Reverse = false;
    else if (c >= 30 && c <= 37) pen.Foreground = c - 30;
    else if (c == 39) pen.Foreground = -1;
    else if (c >= 40 && c <= 47) pen.Background = c - 40;
    else if (c == 49) pen.Background = -1;
    else if (c >= 90 && c <= 97) pen.Foreground = c - 90 + 8;
    else if (c >= 100 && c <= 107) pen.Background = c - 100 + 8;
    else if ((c == 38 || c == 48) && i + 1 < codes.size()) {
      // 256-colour or RGB forms: keep the palette index where there is one.
      if (codes[i + 1] == 5 && i + 2 < codes.size()) {
        (c == 38 ? pen.Foreground : pen.Background) = codes[i + 2];
        // Steps over the 5 and the index, so that in "38;5;12;1" the 12 is the colour and the 1 is
        // still read as bold.
        i += 2;
      } else if (codes[i + 1] == 2) {
        // An RGB colour has no palette number, so the pen keeps the one it had. The 2 and the
        // three components are skipped; otherwise the 1, 5 and 7 of "38;2;1;5;7" would turn on
        // bold, blink and reverse.
        i += 4;
      }
    }
  }
}

}  // namespace

// The row must exist, but a length running past the right edge is cut there.
std::string CapturedScreen::TextAt(int row, int column, int length) const {
  std::string out;
  for (int c = column; c < column + length && c <= static_cast<int>(Cells[row - 1].size()); ++c) {
    AppendUtf8(out, Cells[row - 1][c - 1].Glyph);
  }
  return out;
}

// Searches each row by itself, so text that wraps onto a second row is not found.
bool CapturedScreen::Contains(const std::string& text) const {
  for (const std::string& row : Rows) {
    if (row.find(text) != std::string::npos) return true;
  }
  return false;
}

std::string CapturedScreen::Dump() const {
  std::string out;
  for (std::size_t i = 0; i < Rows.size(); ++i) out += std::to_string(i + 1) + "|" + Rows[i] + "|\n";
  return out;
}

// Walks the bytes once, with row and column counted from 0. The grid starts as blanks in default
// colours, so short or absent lines leave cells that compare as empty, and lines beyond the given
// rows are ignored.
CapturedScreen ParseCapture(const std::string& escaped, int columns, int rows) {
  CapturedScreen screen;
  screen.Cells.assign(static_cast<std::size_t>(rows), std::vector<CapturedCell>(static_cast<std::size_t>(columns)));
  // The pen lives outside the loop because colours carry over from one line to the next until a
  // code changes them.
  CapturedCell pen;
  int row = 0;
  int column = 0;
  std::size_t i = 0;
  while (i < escaped.size() && row < rows) {
    auto c = static_cast<unsigned char>(escaped[i]);
    if (c == '\n') {
      ++row;
      column = 0;
      ++i;
      continue;
    }
    if (c == 0x1B && i + 1 < escaped.size() && escaped[i + 1] == '[') {
      // A CSI sequence ends at its first byte from 0x40 to 0x7E. Only those ending in 'm' change
      // the pen; others are skipped whole. One cut off by the end of the text leaves i past the
      // end, which stops the loop.
      std::size_t end = i + 2;
      while (end < escaped.size() && !(escaped[end] >= 0x40 && escaped[end] <= 0x7E)) ++end;
      if (end < escaped.size() && escaped[end] == 'm') ApplySgr(escaped.substr(i + 2, end - i - 2), pen);
      i = end + 1;
      continue;
    }
    if (c == 0x1B) {
      i += 2;
      continue;
    }
    // Decodes one UTF-8 character: the lead byte gives the length and top bits, each following
    // byte six more. E2 94 8C goes 0x2, 0x94, 0x250C, the corner of a box.
    char32_t code = c;
    std::size_t length = 1;
    if (c >= 0xF0) {
      code = c & 0x07;
      length = 4;
    } else if (c >= 0xE0) {
      code = c & 0x0F;
      length = 3;
    } else if (c >= 0xC0) {
      code = c & 0x1F;
      length = 2;
    }
    for (std::size_t k = 1; k < length && i + k < escaped.size(); ++k) {
      code = (code << 6) | (static_cast<unsigned char>(escaped[i + k]) & 0x3F);
    }
    i += length;
    // Characters beyond the right edge are read but dropped, so they cannot spill into the next
    // row.
    if (column < columns) {
      CapturedCell cell = pen;
      cell.Glyph = code;
      screen.Cells[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)] = cell;
    }
    ++column;
  }
  // Rows is built from the finished cells, so each row has exactly as many code points as the
  // screen has columns.
  for (const auto& cells : screen.Cells) {
    std::string text;
    for (const CapturedCell& cell : cells) AppendUtf8(text, cell.Glyph);
    screen.Rows.push_back(text);
  }
  return screen;
}

bool TmuxSession::Available() {
  // Starts as a failure, so tmux counts as present only when a status of 0 is reported.
  int status = -1;
  RunCommand({"tmux", "-V"}, CommandOutput::OutOnly, &status);
  return status == 0;
}

TmuxSession::TmuxSession(const std::string& directory, const std::vector<std::string>& environment, int columns,
                         int rows) {
  // The process id keeps test programs running side by side apart, and the counter does so for
  // sessions within one process.
  static std::atomic<int> counter{0};
  socket_ = "tarvek-test-" + std::to_string(getpid()) + "-" + std::to_string(counter++);
  // The empty configuration file keeps the user's own tmux settings out of the tests.
  std::vector<std::string> command = {"tmux",
                                      "-L",
                                      socket_,
                                      "-f",
                                      "/dev/null",
                                      "new-session",
                                      "-d",
                                      "-x",
                                      std::to_string(columns),
                                      "-y",
                                      std::to_string(rows),
                                      "-c",
                                      directory};
  for (const std::string& e : environment) {
    command.push_back("-e");
    command.push_back(e);
  }
  command.push_back("env PS1='$ ' bash --norc --noprofile -i");
  // The command that starts the server gets no pipe: the server would keep it open for ever.
  RunCommand(command, CommandOutput::Discarded);
  // The status line would take a row from the window, so it goes off before the size is set below.
  Tmux({"set-option", "-g", "status", "off"});
  Tmux({"set-option", "-g", "escape-time", "0"});
  Tmux({"resize-window", "-x", std::to_string(columns), "-y", std::to_string(rows)});
  // Keys sent before the shell is up could be lost or echoed twice, so wait for the prompt that
  // PS1 sets above.
  WaitForText("$");
}

TmuxSession::~TmuxSession() {
  RunCommand({"tmux", "-L", socket_, "kill-server"}, CommandOutput::Discarded);
  // A killed server leaves its socket behind; the tests would fill the directory.
  const char* directory = std::getenv("TMUX_TMPDIR");
  // Rebuilds the path tmux gives a socket named with -L: TMUX_TMPDIR, or /tmp when that is unset
  // or empty, then a folder per user id.
  std::string path =
      std::string(directory && *directory ? directory : "/tmp") + "/tmux-" + std::to_string(getuid()) + "/" + socket_;
  unlink(path.c_str());
}

std::string TmuxSession::Tmux(const std::vector<std::string>& arguments, int* status) {
  std::vector<std::string> command = {"tmux", "-L", socket_};
  command.insert(command.end(), arguments.begin(), arguments.end());
  return RunCommand(command, CommandOutput::OutOnly, status);
}

void TmuxSession::Type(const std::string& text, bool enter) {
  // With -l the text "Enter" is typed as five letters, and -- lets text begin with a dash. Enter
  // itself needs a second call without -l to be taken as a key name.
  if (!text.empty()) Tmux({"send-keys", "-l", "--", text});
  if (enter) Tmux({"send-keys", "Enter"});
}

void TmuxSession::Keys(const std::vector<std::string>& names) {
  std::vector<std::string> command = {"send-keys"};
  command.insert(command.end(), names.begin(), names.end());
  Tmux(command);
}

void TmuxSession::Resize(int columns, int rows) {
  Tmux({"resize-window", "-x", std::to_string(columns), "-y", std::to_string(rows)});
}

CapturedScreen TmuxSession::Capture() {
  // One tmux call, so that the cursor and the cells come from the same moment.
  std::string both =
      Tmux({"display-message", "-p", "#{pane_width} #{pane_height} #{cursor_y} #{cursor_x} #{cursor_flag}", ";",
            "capture-pane", "-p", "-e", "-N"});
  // The first line holds the five numbers and the rest is the screen. If tmux printed nothing, the
  // defaults stand and the result is a blank 80x25 screen.
  std::size_t newline = both.find('\n');
  int columns = 80, rows = 25, cursorY = 0, cursorX = 0, cursorFlag = 0;
  std::stringstream(both.substr(0, newline)) >> columns >> rows >> cursorY >> cursorX >> cursorFlag;
  CapturedScreen screen = ParseCapture(newline == std::string::npos ? "" : both.substr(newline + 1), columns, rows);
  // tmux counts the cursor from 0, CapturedScreen from 1.
  screen.CursorRow = cursorY + 1;
  screen.CursorColumn = cursorX + 1;
  screen.CursorVisible = cursorFlag != 0;
  return screen;
}

CapturedScreen TmuxSession::WaitFor(const std::function<bool(const CapturedScreen&)>& test,
                                    std::chrono::milliseconds timeout) {
  auto end = std::chrono::steady_clock::now() + timeout;
  // Captures before looking at the clock, so the test runs at least once even with a zero timeout.
  // After a timeout the screen returned may fail the test, and the caller has to check it.
  CapturedScreen screen = Capture();
  while (!test(screen) && std::chrono::steady_clock::now() < end) {
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    screen = Capture();
  }
  return screen;
}

CapturedScreen TmuxSession::WaitForText(const std::string& text, std::chrono::milliseconds timeout) {
  return WaitFor([&text](const CapturedScreen& s) { return s.Contains(text); }, timeout);
}

CapturedScreen TmuxSession::Settled() {
  CapturedScreen last = Capture();
  // Gives up after 50 rounds, at least 12.5 seconds, and returns the latest screen though it still
  // changes. A program that has not yet reacted to a key also looks settled.
  for (int i = 0; i < 50; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(250));
    CapturedScreen now = Capture();
    if (SameCells(now, last)) return now;
    last = now;
  }
  return last;
}

// Rows count from 1 and both ends are included. A screen with fewer than toRow rows, or with rows
// of another width, counts as different. Bold, reverse and the cursor are not compared.
bool SameCells(const CapturedScreen& a, const CapturedScreen& b, int fromRow, int toRow) {
  std::size_t rows = static_cast<std::size_t>(toRow);
  if (a.Cells.size() < rows || b.Cells.size() < rows) return false;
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

int TmuxSession::ShellPid() {
  // The leading "0" makes empty output read as 0 instead of throwing, and does not change a real
  // number: "0123" is 123.
  return std::stoi(std::string("0").append(Tmux({"display-message", "-p", "#{pane_pid}"})));
}

}  // namespace tarvek

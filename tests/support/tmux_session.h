// A program run in a real terminal: a private tmux server with one 80x25
// window, keys sent as a user types them, the screen read back with colours.
#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace tarvek {

struct CapturedCell {
  char32_t Glyph = U' ';
  int Foreground = -1;  // ANSI colour number 0-15, -1 the terminal's default
  int Background = -1;
  bool Blink = false;
  bool Reverse = false;
  bool Bold = false;
};

struct CapturedScreen {
  std::vector<std::string> Rows;                 // UTF-8 text of each row, trailing blanks kept
  std::vector<std::vector<CapturedCell>> Cells;  // Cells[row - 1][column - 1]
  int CursorRow = 0;
  int CursorColumn = 0;
  bool CursorVisible = false;

  // Text of a row from a column (both from 1), as code points re-encoded in UTF-8.
  std::string TextAt(int row, int column, int length) const;
  const CapturedCell& At(int row, int column) const { return Cells[row - 1][column - 1]; }
  bool Contains(const std::string& text) const;
  std::string Dump() const;
};

class TmuxSession {
 public:
  // Starts a shell in the terminal, in directory (with environment lines such as "NO_COLOR=1").
  TmuxSession(const std::string& directory, const std::vector<std::string>& environment = {}, int columns = 80,
              int rows = 25);
  ~TmuxSession();
  TmuxSession(const TmuxSession&) = delete;
  TmuxSession& operator=(const TmuxSession&) = delete;

  // Types text literally, then presses Enter when asked.
  void Type(const std::string& text, bool enter = false);
  // Presses keys by tmux name: "Up", "Enter", "Escape", "C-c", "NPage" ...
  void Keys(const std::vector<std::string>& names);
  void Resize(int columns, int rows);

  CapturedScreen Capture();
  // Waits until the screen satisfies the test; returns the last screen either way.
  CapturedScreen WaitFor(const std::function<bool(const CapturedScreen&)>& test,
                         std::chrono::milliseconds timeout = std::chrono::seconds(10));
  CapturedScreen WaitForText(const std::string& text, std::chrono::milliseconds timeout = std::chrono::seconds(10));
  // The screen once it has stopped changing (the same cells a quarter of a second apart).
  CapturedScreen Settled();

  // The pane's process id (the shell), and whether tmux is there at all.
  int ShellPid();
  static bool Available();

  // Runs tmux with the arguments on this session's server; returns its output.
  std::string Tmux(const std::vector<std::string>& arguments, int* status = nullptr);

 private:
  std::string socket_;
};

// Whether the rows from fromRow to toRow show the same glyphs in the same colours.
bool SameCells(const CapturedScreen& a, const CapturedScreen& b, int fromRow = 1, int toRow = 25);

// Parses the output of `capture-pane -p -e` into cells.
CapturedScreen ParseCapture(const std::string& escaped, int columns, int rows);

}  // namespace tarvek

// Prompted input: one line typed and edited at the output position, then
// taken apart into one text or number item, or "Redo from start".
#include <algorithm>

#include "model/typed/input_items.h"
#include "runtime/console/console.h"
#include "runtime/console/console_errors.h"
#include "runtime/console/console_state.h"
#include "runtime/console/keys.h"

namespace tarvek {

namespace {

// The typed line as it stands on the screen: from a start cell, wrapping at
// column 80, scrolling rows 1-24 when it runs past row 24.
class LineEditor {
 public:
  LineEditor() {
    ConsoleState& c = Console();
    if (c.Column > ScreenColumns) ScreenLineEnd();
    startRow_ = c.Row;
    startColumn_ = c.Column;
  }

  std::string Run() {
    ConsoleState& c = Console();
    Show();
    while (true) {
      std::string key = WaitForKey();
      if (key == KeyEnter) break;
      Edit(key);
      Show();
    }
    c.Cursor.Visible = false;
    // The output position stays right after the typed text.
    int offset = startColumn_ - 1 + static_cast<int>(line_.size());
    if (!line_.empty() && offset % ScreenColumns == 0) {
      c.Row = std::clamp(startRow_ + offset / ScreenColumns - 1, 1, ScreenRows);
      c.Column = ScreenColumns + 1;
    } else {
      c.Row = std::clamp(startRow_ + offset / ScreenColumns, 1, ScreenRows);
      c.Column = offset % ScreenColumns + 1;
    }
    return line_;
  }

 private:
  void Edit(const std::string& key) {
    if (key == KeyBackspace) {
      if (cursor_ > 0) line_.erase(--cursor_, 1);
    } else if (key == KeyDelete) {
      if (cursor_ < line_.size()) line_.erase(cursor_, 1);
    } else if (key == KeyLeft) {
      if (cursor_ > 0) --cursor_;
    } else if (key == KeyRight) {
      if (cursor_ < line_.size()) ++cursor_;
    } else if (key == KeyHome) {
      cursor_ = 0;
    } else if (key == KeyEnd) {
      cursor_ = line_.size();
    } else if (key == KeyInsert) {
      insert_ = !insert_;
    } else if (key == KeyEscape) {
      line_.clear();
      cursor_ = 0;
    } else if (key.size() == 1) {
      auto ch = static_cast<unsigned char>(key[0]);
      if (ch == '\t') ch = ' ';
      if (ch < 0x20 || ch == 0x7F) return;
      if (insert_ || cursor_ == line_.size()) {
        if (line_.size() >= static_cast<std::size_t>(MaxInputLength)) return;
        line_.insert(cursor_, 1, static_cast<char>(ch));
      } else {
        line_[cursor_] = static_cast<char>(ch);
      }
      ++cursor_;
    }
  }

  // Screen cell of a position in the line, scrolling when it lies below row 24.
  void CellOf(std::size_t index, int& row, int& column) {
    int offset = startColumn_ - 1 + static_cast<int>(index);
    row = startRow_ + offset / ScreenColumns;
    column = offset % ScreenColumns + 1;
    while (row > ScreenRows - 1 && startRow_ <= ScreenRows - 1 && startRow_ > 1) {
      Console().Row = ScreenRows - 1;
      ScreenLineEnd();
      --startRow_;
      --row;
    }
  }

  void Show() {
    ConsoleState& c = Console();
    std::uint16_t attribute = MakeAttribute(c.Foreground, c.Background);
    std::size_t cells = std::max(line_.size(), shown_);
    // The cell behind the last character too: the cursor may stand there.
    int row = 0;
    int column = 0;
    CellOf(line_.size(), row, column);
    for (std::size_t i = 0; i < cells; ++i) {
      CellOf(i, row, column);
      if (row < 1 || row > ScreenRows) continue;
      char ch = i < line_.size() ? line_[i] : ' ';
      c.Grid.At(row, column) = Cell{static_cast<std::uint8_t>(ch), attribute};
    }
    shown_ = line_.size();
    CellOf(cursor_, row, column);
    c.Cursor.Visible = true;
    c.Cursor.Row = std::clamp(row, 1, ScreenRows);
    c.Cursor.Column = column;
  }

  int startRow_ = 1;
  int startColumn_ = 1;
  std::string line_;
  std::size_t cursor_ = 0;
  std::size_t shown_ = 0;
  bool insert_ = true;
};

}  // namespace

std::string PromptLine(std::string_view prompt, QuestionMark questionMark, LineEnd lineEndAfterEnter) {
  std::string text(prompt);
  if (questionMark) text += "? ";
  PrintScreenItem(text);
  std::string line = LineEditor().Run();
  if (lineEndAfterEnter) ScreenLineEnd();
  return line;
}

void RedoFromStart(LineEnd lineEndAfterEnter, bool overflow) {
  // The typed line has already been ended when a line end follows Enter.
  if (!lineEndAfterEnter) ScreenLineEnd();
  if (overflow) {
    PrintScreenItem("Overflow");
    ScreenLineEnd();
  }
  PrintScreenItem("Redo from start");
  ScreenLineEnd();
}

std::string PromptText(std::string_view prompt, QuestionMark questionMark, LineEnd lineEndAfterEnter) {
  while (true) {
    std::string line = PromptLine(prompt, questionMark, lineEndAfterEnter);
    if (auto item = ParseTextItem(line)) return *item;
    RedoFromStart(lineEndAfterEnter, false);
  }
}

float PromptNumber(std::string_view prompt, QuestionMark questionMark, LineEnd lineEndAfterEnter) {
  while (true) {
    std::string line = PromptLine(prompt, questionMark, lineEndAfterEnter);
    NumberItem item = ParseNumberItem(line);
    if (item.Status == NumberStatus::Accepted) return item.Value;
    RedoFromStart(lineEndAfterEnter, item.Status == NumberStatus::Overflow);
  }
}

}  // namespace tarvek

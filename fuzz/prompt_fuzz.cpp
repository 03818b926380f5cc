// Fuzzes prompted input through the console: a line is typed at a prompt, and
// the console must decide as the item parsers do.
//
// Input: one byte of choices (text or number, "? " or not, a line end after
// Enter or not, which prompt), a byte for the row (1-24) and one for the
// column the prompt starts at, then the typed line. Bytes outside the
// printable range are typed as printable ones, tabs as tabs (the line holds a
// blank for each); the line is cut to the 255 characters that input takes.
// Enter follows, and, only if the console asks again, an empty line.
//
// Invariants:
// - the console asks again exactly when the parser rejects the line (Redo or
//   Overflow); then the row just above the repeated prompt is
//   "Redo from start" and, for an overflow, the row above that "Overflow",
//   each alone on its row;
// - an accepted line gives the parser's item (a number bit for bit); after a
//   rejected one the empty line gives "" or 0;
// - nothing is shown after the output position once the prompt returns, and
//   row 25 stays blank.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "fuzz/fuzz_check.h"
#include "model/typed/input_items.h"
#include "runtime/console/console.h"
#include "runtime/console/console_backend.h"
#include "runtime/console/console_session.h"
#include "system/terminal/key_decoder.h"

namespace tarvek {

namespace {

// Hands the typed line over on the first read and the empty line on the
// second, keeping the screen as it stood when the console asked again.
class TypingBackend : public ConsoleBackend {
 public:
  explicit TypingBackend(std::string typed) : typed_(std::move(typed)) {}

  void Present(const ScreenGrid&, const CursorState&) override {}
  void ReadKeys(int, std::vector<std::string>& keys) override {
    ++Reads;
    now_ += 1;
    if (Reads == 1) {
      decoder_.Feed(typed_, now_, keys);
      return;
    }
    Require(Reads == 2, "the console asks at most once more, and takes the empty line then");
    AskedAgainScreen = ConsoleScreen();
    AskedAgainRow = OutputRow();
    decoder_.Feed("\r", now_, keys);
  }
  void DiscardInput() override {}
  ConsoleEvent TakeEvent() override { return ConsoleEvent::None; }
  std::int64_t NowMs() override { return now_; }
  bool ScreenVisible() override { return true; }
  bool IsMonochrome() override { return false; }
  int AnimationPaceMs() override { return 0; }
  int ExecProgram(const std::string&) override { return 0; }
  void Finish(bool) override {}

  int Reads = 0;
  ScreenGrid AskedAgainScreen;
  int AskedAgainRow = 0;

 private:
  std::string typed_;
  KeyDecoder decoder_;
  std::int64_t now_ = 0;
};

// Short and long prompts. Each fits on one row with "? ", so the repeated
// prompt stands on the row right after "Redo from start".
// clang-format off
const char* const Prompts[] = {
    "", "Lat", "Longitude", "Enter your callsign", "X",
    "Enter the latitude of your station in decimal degrees (north positive)", " ", "Name"};
// clang-format on

std::string PaddedRow(std::string_view text) {
  return std::string(text) + std::string(ScreenColumns - text.size(), ' ');
}

// Every cell after the output position, to row 24, is blank; so is row 25.
void RequireNothingAfterOutput(const std::string& line) {
  const ScreenGrid& grid = ConsoleScreen();
  int row = OutputRow();
  int column = OutputColumn();
  if (column > ScreenColumns) {
    ++row;
    column = 1;
  }
  for (int r = row; r <= ScreenRows - 1; ++r) {
    for (int c = r == row ? column : 1; c <= ScreenColumns; ++c) {
      Require(grid.At(r, c).Character == ' ', "nothing is shown after the output position",
              [&] { return Quoted(line); });
    }
  }
  Require(RowText(grid, ScreenRows) == std::string(ScreenColumns, ' '), "row 25 stays blank",
          [&] { return Quoted(line); });
}

}  // namespace

}  // namespace tarvek

// The entry point stands outside the namespace and takes its names.
using namespace tarvek;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::uint8_t header[3] = {0, 0, 0};
  if (size > 0) std::memcpy(header, data, size < 3 ? size : 3);
  bool number = (header[0] & 1) != 0;
  QuestionMark questionMark = (header[0] & 2) != 0 ? WithQuestionMark : NoQuestionMark;
  LineEnd lineEnd = (header[0] & 4) != 0 ? WithLineEnd : NoLineEnd;
  const char* prompt = Prompts[(header[0] >> 3) % (sizeof Prompts / sizeof Prompts[0])];
  int row = header[1] % (ScreenRows - 1) + 1;
  int column = header[2] % ScreenColumns + 1;

  std::string typed;
  std::string line;
  for (std::size_t i = 3; i < size; ++i) {
    auto byte = static_cast<unsigned char>(data[i]);
    if (byte != '\t' && (byte < 0x20 || byte >= 0x7F)) byte = static_cast<unsigned char>(0x20 + byte % 0x5F);
    typed.push_back(static_cast<char>(byte));
    if (line.size() < static_cast<std::size_t>(MaxInputLength))
      line.push_back(byte == '\t' ? ' ' : static_cast<char>(byte));
  }

  auto owned = std::make_unique<TypingBackend>(typed + "\r");
  TypingBackend& backend = *owned;
  ConsoleParts parts;
  parts.Backend = std::move(owned);
  StartConsole("TRVFUZZ", std::move(parts));
  MoveCursor(row, column);

  bool rejected = false;
  bool overflow = false;
  if (number) {
    NumberItem expected = ParseNumberItem(line);
    float value = PromptNumber(prompt, questionMark, lineEnd);
    rejected = expected.Status != NumberStatus::Accepted;
    overflow = expected.Status == NumberStatus::Overflow;
    Require(SameSingle(value, rejected ? 0.0f : expected.Value), "the prompt gives the parser's number",
            [&] { return Quoted(line); });
  } else {
    std::optional<std::string> expected = ParseTextItem(line);
    std::string text = PromptText(prompt, questionMark, lineEnd);
    rejected = !expected;
    Require(text == (rejected ? std::string() : *expected), "the prompt gives the parser's text",
            [&] { return Quoted(line); });
  }

  Require((backend.Reads == 2) == rejected, "the console asks again exactly when the parser rejects the line",
          [&] { return Quoted(line); });
  if (rejected) {
    int redoRow = backend.AskedAgainRow - 1;
    Require(redoRow >= 1 && RowText(backend.AskedAgainScreen, redoRow) == PaddedRow("Redo from start"),
            "\"Redo from start\" stands alone on the row above the repeated prompt", [&] { return Quoted(line); });
    if (overflow) {
      Require(redoRow >= 2 && RowText(backend.AskedAgainScreen, redoRow - 1) == PaddedRow("Overflow"),
              "\"Overflow\" stands alone on the row above \"Redo from start\"", [&] { return Quoted(line); });
    }
  }
  RequireNothingAfterOutput(line);
  StopConsole(true);
  return 0;
}

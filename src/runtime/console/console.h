// ConsoleServices: the 80x25 screen, the keyboard, speaker and printer, the
// record files and the hand-over to the other program.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "runtime/console/console_backend.h"
#include "runtime/console/screen.h"

namespace tarvek {

enum class Target { Screen, Printer };
enum LineEnd : bool { NoLineEnd = false, WithLineEnd = true };
enum QuestionMark : bool { NoQuestionMark = false, WithQuestionMark = true };

// The longest line that prompted input takes; further typing is refused.
inline constexpr int MaxInputLength = 255;

// Screen and colours.
void SetTextScreen();
void SetColors(int foreground, int background);
void SetForeground(int foreground);  // background left unchanged
void SetBackground(int background);  // foreground left unchanged
void ClearScreen();
void MoveCursor(int row, int column);

// Printing, on the screen or the printer, with the wrapping rules of an
// 80-column line: an item that does not fit the rest of the line starts the
// next one; after column 80 the wrap waits for the next character.
void PrintText(Target target, std::string_view text, LineEnd lineEnd);
void PrintNumber(Target target, std::int64_t value, LineEnd lineEnd);
inline void PrintNumber(Target target, int value, LineEnd lineEnd) {
  PrintNumber(target, std::int64_t{value}, lineEnd);
}
void PrintNumber(Target target, float value, LineEnd lineEnd);
void TabTo(Target target, int column);

// Keyboard.
std::string ReadKey();          // never waits long: "" when no key is there
std::string WaitForKey();       // sleeps until a key comes
bool KeyWaiting();              // a key is in the buffer (it stays there)
void PauseForKey(int seconds);  // 0: no limit; the key stays in the buffer
// Sleeps until a key comes or milliseconds have passed: the key, or "".
std::string WaitForKeyMs(int milliseconds);
std::string PromptText(std::string_view prompt, QuestionMark questionMark, LineEnd lineEndAfterEnter);
float PromptNumber(std::string_view prompt, QuestionMark questionMark, LineEnd lineEndAfterEnter);
// The typed line itself, for callers that take it apart their own way, and
// the answer to a line they refuse ("Overflow" first when asked).
std::string PromptLine(std::string_view prompt, QuestionMark questionMark, LineEnd lineEndAfterEnter);
void RedoFromStart(LineEnd lineEndAfterEnter, bool overflow);

// Speaker. Duration in clock ticks of 1/18.2 second.
void PlayTone(int frequency, double ticks);
void PlayMelody(std::string_view melody);

// Record files, by file number (1 to 15). OpenRecordFile creates a missing
// file, empty, and opens one that may only be read for reading.
void OpenRecordFile(std::string_view name, int fileNumber, int recordLength);
// As OpenRecordFile, but a missing file is left missing: false, nothing opened.
bool OpenExistingRecordFile(std::string_view name, int fileNumber, int recordLength);
// As OpenRecordFile, for a file that is to be written: one that may not be
// written is refused at once ("Permission denied").
void OpenRecordFileForWriting(std::string_view name, int fileNumber, int recordLength);
std::int64_t FileLength(int fileNumber);
void ReadRecord(int fileNumber, std::int64_t recordNumber, std::span<std::uint8_t> buffer);
void WriteRecord(int fileNumber, std::span<const std::uint8_t> buffer);
void CloseFile(int fileNumber);
void CloseFile();  // every open file

// Ends the program and starts the named sibling program (its file beside the
// running one, the name in small letters). Does not return.
[[noreturn]] void RunProgram(std::string_view programName);
// The directory the running program's file is in, and the directory its
// data files are installed in beside it (<program directory>/../share/tarvek).
const std::string& ProgramDirectory();
std::string InstalledDataDirectory();

// Closes all files and ends the program; the screen stays as it is.
[[noreturn]] void EndProgram();

// The printer's form feed, character 12: the printer ends the page. (A
// character 12 in printed text is only a character.) Then a line end if asked.
void PrintFormFeed(LineEnd lineEnd);

// The printer job so far reaches the printer; ends it. Keys and signals are
// taken while the printer keeps the program waiting.
void FinishPrinting();

// A picture of the whole terminal in place of the 80x25 screen (the map):
// the terminal's size now; a picture shown from now on at every wait, until
// EndPicture, after which the screen is drawn whole again as it stood.
TerminalSize TerminalCells();
void ShowPicture(CellPicture picture);
void EndPicture();
// Sleeps until a key comes, the terminal's size changes, or milliseconds
// have passed (negative: no limit): the key, else "" with resized set when
// the size changed. While the terminal is too small, keys wait.
std::string WaitForKeyOrResize(int milliseconds, bool& resized);
// What ended a wait for a key or for the network.
enum class WakeCause { Key, Network, Resize, Deadline };
struct Wake {
  WakeCause Cause = WakeCause::Deadline;
  std::string Key;  // the key, when a key woke the wait
};
// Sleeps until a key comes, the watched descriptor is ready (its peer
// wrote, closed or failed; DescriptorReady), the terminal's size changes,
// or milliseconds have passed (negative: no limit), and nothing wakes it in
// between. Signals end the program as at every wait; while the terminal is
// too small, keys wait.
Wake WaitForKeyOrNetwork(WatchedDescriptor watched, int milliseconds);
// Drops the keys typed and not yet taken, as a screen that one key ends does
// with the rest of a paste.
void DiscardTypedKeys();

// Draws the screen as one frame of an animation, paced by the console.
void AnimationFrame();

// True when the display is driven as a monochrome adapter.
bool ConsoleIsMonochrome();

// The program's name as the reports give it (TRVMAIN).
const std::string& ProgramName();

// For tests and diagnostics: the grid, the output position, the current colours.
const ScreenGrid& ConsoleScreen();
int OutputRow();
int OutputColumn();  // 81 while a wrap is pending
int CurrentForeground();
int CurrentBackground();
int PrinterColumn();

}  // namespace tarvek

// The control sequences the terminal backend and its renderer send (ECMA-48
// and the DEC private modes every terminal of today takes), each named once.
#pragma once

#include <string>
#include <string_view>

namespace tarvek {

namespace escape {

// Fixed sequences.
inline constexpr std::string_view ControlSequence = "\x1b[";    // CSI, the start of every sequence below
inline constexpr std::string_view ResetAttributes = "\x1b[0m";  // SGR 0: colours and attributes off
inline constexpr std::string_view HideCursor = "\x1b[?25l";     // DECTCEM reset
inline constexpr std::string_view ShowCursor = "\x1b[?25h";     // DECTCEM set
inline constexpr std::string_view AutowrapOff = "\x1b[?7l";     // DECAWM reset: the last cell never scrolls
inline constexpr std::string_view AutowrapOn = "\x1b[?7h";      // DECAWM set, as terminals start
inline constexpr std::string_view CursorHome = "\x1b[H";        // CUP without parameters: row 1, column 1
inline constexpr std::string_view EraseScreen = "\x1b[2J";      // ED 2: the whole screen blank
inline constexpr std::string_view EraseLineEnd = "\x1b[K";      // EL 0: from the cursor to the line's end
inline constexpr std::string_view NewLine = "\r\n";             // CR LF: column 1 of the next row

// The modes as a shell expects them: attributes off, cursor shown, autowrap
// on. A character array, so that a signal handler can write it as it is.
inline constexpr char ModesBack[] = "\x1b[0m\x1b[?25h\x1b[?7h";
// The same, then a new line for the shell's prompt.
inline constexpr char ModesBackAndNewLine[] = "\x1b[0m\x1b[?25h\x1b[?7h\r\n";

// Sequences with parameters, appended to out.
// CUP "CSI row ; column H", the column left out when it is 1.
void AppendCursorTo(std::string& out, int row, int column);
// CUF "CSI n C", n left out when it is 1.
void AppendCursorForward(std::string& out, int count);
// SGR "CSI parameters m".
void AppendSelectGraphics(std::string& out, std::string_view parameters);

// The length of the sequences above, for choosing the shorter move.
int CursorToLength(int row, int column);
int CursorForwardLength(int count);

}  // namespace escape

}  // namespace tarvek

// Process-wide signal handling for a program on the terminal: the signals
// that end a program, Ctrl+C, a hang-up, SIGCONT and SIGWINCH told to the
// terminal session through a self-pipe; Ctrl+Z and faults handled at once,
// with the terminal's settings given back from the handler itself.
#pragma once

#include <signal.h>
#include <termios.h>

#include <cstddef>
#include <string_view>

namespace tarvek {

// The read end of the self-pipe: one byte, the signal's number, for each
// signal told to the session. -1 when no pipe could be made. The handlers
// also raise ConsoleEventArrived.
int OpenSignalPipe();
void CloseSignalPipe(int readEnd);

// Installs the handlers of the signals told through the pipe and of Ctrl+Z;
// false when the system refused one (errno says why): the program could then
// neither be stopped nor ended in good order.
bool InstallSessionHandlers();
// The dispositions of a freshly started program, for those signals.
void ResetSessionHandlers();

// Faults (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP, SIGSYS) and an
// uncaught exception: the terminal given back, then the default end.
bool InstallCrashHandlers();
void ResetCrashHandlers();

// The settings the user had, which every way out gives back; until they are
// known, and once forgotten, nothing is restored from a handler.
void KeepUserSettings(const termios& settings);
const termios& UserSettings();
bool UserSettingsKept();
void ForgetUserSettings();

// Whether the terminal is in the program's raw mode: only then do Ctrl+Z and
// the crash handlers write the modes back.
void SetRawModeOn(bool on);

// What Ctrl+Z writes before the program stops (the modes back and the
// cursor under the program's last text), kept up to date with the screen,
// as a handler can build nothing itself. Longer ones are left as they were.
void PrepareSuspendSequence(std::string_view sequence);

// tcsetattr, tried again when a signal interrupts it; false with errno when
// it failed. Waits for the output to drain (TCSADRAIN) unless now.
bool ApplySettings(const termios& settings, bool now);

// The user's settings back at once, without waiting for output to drain,
// from the background too (SIGTTOU ignored meanwhile). Safe in a handler.
void RestoreUserSettingsNow();

// One attempt to write to standard output, never waiting: the terminal may
// have hung up, or be there but not reading. Safe in a handler.
void WriteWithoutWaiting(const char* bytes, std::size_t length);

// Ctrl+Z held back while it lives: its handler then never sees a frame or
// its own sequence half written.
class HoldBackSuspend {
 public:
  HoldBackSuspend();
  ~HoldBackSuspend();
  HoldBackSuspend(const HoldBackSuspend&) = delete;
  HoldBackSuspend& operator=(const HoldBackSuspend&) = delete;

 private:
  sigset_t previous_;
};

}  // namespace tarvek

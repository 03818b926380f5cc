#include "system/terminal/terminal_signals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <iterator>
#include <vector>

#include "runtime/console/console_events.h"
#include "system/terminal/escape_sequences.h"

namespace tarvek {

namespace {

// Reached from signal handlers, so plain statics: the write end of the
// self-pipe, the user's settings and what Ctrl+Z writes.
int signalPipeWrite = -1;
termios userSettings{};
std::atomic<bool> userSettingsKept{false};
std::atomic<bool> rawModeOn{false};
constexpr std::array<char, 64> FirstSuspendSequence() {
  std::array<char, 64> sequence{};
  for (std::size_t i = 0; i < sizeof escape::ModesBackAndNewLine; ++i) sequence[i] = escape::ModesBackAndNewLine[i];
  return sequence;
}
std::array<char, 64> suspendSequence = FirstSuspendSequence();
std::atomic<int> suspendLength{static_cast<int>(sizeof escape::ModesBackAndNewLine - 1)};
// The SIGCONTs so far: Ctrl+Z tells by them whether the program was stopped at all.
std::atomic<unsigned> continueCount{0};

// Told to the session through the self-pipe: Ctrl+C and Ctrl+\ (a break),
// the end of the program asked for, a hang-up, being continued, a resize.
const int inputSignals[] = {SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGCONT, SIGWINCH};
// The other signals whose default is to end a program, the real-time ones
// besides: ended in good order like SIGTERM, then by the same signal.
const int endingSignals[] = {SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF,  SIGXCPU,
                             SIGXFSZ, SIGPIPE, SIGIO,   SIGPWR,    SIGSTKFLT};
// Faults, and the signals that mostly come of one (a breakpoint, a system
// call refused by a filter).
const int crashSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP, SIGSYS};

std::vector<int> SessionSignals() {
  std::vector<int> all(std::begin(inputSignals), std::end(inputSignals));
  all.insert(all.end(), std::begin(endingSignals), std::end(endingSignals));
  for (int s = SIGRTMIN; s <= SIGRTMAX; ++s) all.push_back(s);
  return all;
}

void TellSession(int signalNumber) {
  auto byte = static_cast<unsigned char>(signalNumber);
  if (signalPipeWrite >= 0) {
    ssize_t ignored = write(signalPipeWrite, &byte, 1);
    (void)ignored;
  }
  ConsoleEventArrived.store(true, std::memory_order_relaxed);
}

void OnSessionSignal(int signalNumber, siginfo_t* info, void*) {
  // A write into a closed pipe or past the file size limit: the system
  // signals the writer itself, and the write fails with an error that the
  // program reports as such (a printer gone, "Disk full").
  if ((signalNumber == SIGPIPE || signalNumber == SIGXFSZ) && info != nullptr && info->si_code == SI_USER &&
      info->si_pid == getpid()) {
    return;
  }
  int saved = errno;
  if (signalNumber == SIGCONT) continueCount.fetch_add(1);
  TellSession(signalNumber);
  errno = saved;
}

bool SetHandler(int signalNumber, void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  return sigaction(signalNumber, &action, nullptr) == 0;
}

bool SetSessionHandler(int signalNumber) {
  struct sigaction action {};
  action.sa_sigaction = OnSessionSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART | SA_SIGINFO;
  return sigaction(signalNumber, &action, nullptr) == 0;
}

// Ctrl+Z, handled at once rather than through the session: a shell that
// sees the program's job stop prints its "Stopped" line at once, and a
// restore written later would land on top of it. Only calls that are safe
// in a signal handler are made.
void OnSuspendSignal(int) {
  // The process group of the session's leader has no job-control shell
  // above it (the terminal started the program, or a shell without job
  // control did): nobody could continue it, so the system would not stop
  // it. Ctrl+Z is ignored there, and the terminal stays the program's.
  if (getpgrp() == getsid(0)) return;
  int saved = errno;
  if (rawModeOn.load()) {
    ssize_t ignored = write(STDOUT_FILENO, suspendSequence.data(), static_cast<std::size_t>(suspendLength.load()));
    (void)ignored;
    // The shell may have taken the terminal already; giving the settings
    // back from the background must not stop the program before it is done.
    RestoreUserSettingsNow();
  }
  struct sigaction stop {};
  stop.sa_handler = SIG_DFL;
  sigaction(SIGTSTP, &stop, nullptr);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGTSTP);
  sigprocmask(SIG_UNBLOCK, &set, nullptr);
  unsigned continues = continueCount.load();
  raise(SIGTSTP);
  SetHandler(SIGTSTP, OnSuspendSignal);
  // Continued: SIGCONT's handler has told the session to take the terminal
  // again and draw everything anew. Without a SIGCONT the system ignored
  // the stop (a process group whose shell is gone): the same, at once.
  if (continueCount.load() == continues) TellSession(SIGCONT);
  errno = saved;
}

void EmergencyRestore() {
  if (rawModeOn.load()) WriteWithoutWaiting(escape::ModesBackAndNewLine, sizeof escape::ModesBackAndNewLine - 1);
  RestoreUserSettingsNow();
}

void OnCrashSignal(int signalNumber) {
  EmergencyRestore();
  signal(signalNumber, SIG_DFL);
  raise(signalNumber);
}

void OnTerminate() {
  EmergencyRestore();
  std::abort();
}

}  // namespace

int OpenSignalPipe() {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) return -1;
  signalPipeWrite = fds[1];
  return fds[0];
}

void CloseSignalPipe(int readEnd) {
  if (signalPipeWrite >= 0) close(signalPipeWrite);
  signalPipeWrite = -1;
  if (readEnd >= 0) close(readEnd);
}

bool InstallSessionHandlers() {
  for (int s : SessionSignals()) {
    if (!SetSessionHandler(s)) return false;
  }
  return SetHandler(SIGTSTP, OnSuspendSignal);
}

void ResetSessionHandlers() {
  for (int s : SessionSignals()) signal(s, SIG_DFL);
  signal(SIGTSTP, SIG_DFL);
}

bool InstallCrashHandlers() {
  for (int s : crashSignals) {
    if (!SetHandler(s, OnCrashSignal)) return false;
  }
  std::set_terminate(OnTerminate);
  return true;
}

void ResetCrashHandlers() {
  for (int s : crashSignals) signal(s, SIG_DFL);
}

void KeepUserSettings(const termios& settings) {
  userSettings = settings;
  userSettingsKept = true;
}

const termios& UserSettings() { return userSettings; }

bool UserSettingsKept() { return userSettingsKept.load(); }

void ForgetUserSettings() { userSettingsKept = false; }

void SetRawModeOn(bool on) { rawModeOn = on; }

void PrepareSuspendSequence(std::string_view sequence) {
  if (sequence.size() >= suspendSequence.size()) return;
  if (static_cast<int>(sequence.size()) == suspendLength.load() &&
      std::memcmp(sequence.data(), suspendSequence.data(), sequence.size()) == 0) {
    return;
  }
  HoldBackSuspend hold;
  std::memcpy(suspendSequence.data(), sequence.data(), sequence.size());
  suspendLength = static_cast<int>(sequence.size());
}

bool ApplySettings(const termios& settings, bool now) {
  while (tcsetattr(STDIN_FILENO, now ? TCSANOW : TCSADRAIN, &settings) != 0) {
    if (errno != EINTR) return false;
  }
  return true;
}

void RestoreUserSettingsNow() {
  if (!userSettingsKept.load()) return;
  struct sigaction ignoreTtou {};
  struct sigaction previousTtou {};
  ignoreTtou.sa_handler = SIG_IGN;
  sigaction(SIGTTOU, &ignoreTtou, &previousTtou);
  while (tcsetattr(STDIN_FILENO, TCSANOW, &userSettings) != 0 && errno == EINTR) {
  }
  sigaction(SIGTTOU, &previousTtou, nullptr);
}

void WriteWithoutWaiting(const char* bytes, std::size_t length) {
  int flags = fcntl(STDOUT_FILENO, F_GETFL);
  if (flags < 0) return;
  if (!(flags & O_NONBLOCK)) fcntl(STDOUT_FILENO, F_SETFL, flags | O_NONBLOCK);
  ssize_t ignored = write(STDOUT_FILENO, bytes, length);
  (void)ignored;
  if (!(flags & O_NONBLOCK)) fcntl(STDOUT_FILENO, F_SETFL, flags);
}

HoldBackSuspend::HoldBackSuspend() {
  sigset_t block;
  sigemptyset(&block);
  sigaddset(&block, SIGTSTP);
  sigprocmask(SIG_BLOCK, &block, &previous_);
}

HoldBackSuspend::~HoldBackSuspend() { sigprocmask(SIG_SETMASK, &previous_, nullptr); }

}  // namespace tarvek

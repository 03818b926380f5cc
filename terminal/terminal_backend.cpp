#include "terminal_backend.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <iterator>
#include <string_view>
#include <vector>

#include "console_events.h"
#include "key_decoder.h"
#include "terminal_renderer.h"

namespace {

// Reached from signal handlers, so plain statics: the write end of the
// self-pipe, and what an emergency restore needs.
int signalPipeWrite = -1;
termios savedTermios{};
std::atomic<bool> termiosSaved{false};
constexpr char restoreSequence[] = "\x1b[0m\x1b[?25h\x1b[?7h\r\n";

// What Ctrl+Z writes before the program stops: the terminal's modes back and
// the cursor under the program's last text. Prepared with each frame, as a
// signal handler may build nothing itself.
char suspendSequence[64] = "\x1b[0m\x1b[?25h\x1b[?7h\r\n";
std::atomic<int> suspendLength{static_cast<int>(sizeof "\x1b[0m\x1b[?25h\x1b[?7h\r\n" - 1)};
std::atomic<bool> rawModeOn{false};
// The SIGCONTs so far: Ctrl+Z tells by them whether the program was stopped at all.
std::atomic<unsigned> continueCount{0};

// Told to the main loop through the self-pipe: Ctrl+C and Ctrl+\ (a break),
// the end of the program asked for, a hang-up, being continued, a resize.
const int inputSignals[] = {SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGCONT, SIGWINCH};
// The other signals whose default is to end a program, the real-time ones
// besides: ended in good order like SIGTERM, then by the same signal.
const int endingSignals[] = {SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF, SIGXCPU,
                             SIGXFSZ, SIGPIPE, SIGIO,   SIGPWR,    SIGSTKFLT};
// Faults, and the signals that mostly come of one (a breakpoint, a system
// call refused by a filter): the terminal is given back in the handler
// itself, then the program ends by the signal.
const int crashSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP, SIGSYS};

std::vector<int> EventSignals() {
  std::vector<int> all(std::begin(inputSignals), std::end(inputSignals));
  all.insert(all.end(), std::begin(endingSignals), std::end(endingSignals));
  for (int s = SIGRTMIN; s <= SIGRTMAX; ++s) all.push_back(s);
  return all;
}

void TellMainLoop(int signalNumber) {
  auto byte = static_cast<unsigned char>(signalNumber);
  if (signalPipeWrite >= 0) {
    ssize_t ignored = write(signalPipeWrite, &byte, 1);
    (void)ignored;
  }
  ConsoleEventArrived.store(true, std::memory_order_relaxed);
}

void OnEventSignal(int signalNumber, siginfo_t* info, void*) {
  // A write into a closed pipe or past the file size limit: the system
  // signals the writer itself, and the write fails with an error that the
  // program reports as such (a printer gone, "Disk full").
  if ((signalNumber == SIGPIPE || signalNumber == SIGXFSZ) && info != nullptr && info->si_code == SI_USER &&
      info->si_pid == getpid()) {
    return;
  }
  int saved = errno;
  if (signalNumber == SIGCONT) continueCount.fetch_add(1);
  TellMainLoop(signalNumber);
  errno = saved;
}

void SetHandler(int signalNumber, void (*handler)(int)) {
  struct sigaction action{};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(signalNumber, &action, nullptr);
}

void SetEventHandler(int signalNumber) {
  struct sigaction action{};
  action.sa_sigaction = OnEventSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART | SA_SIGINFO;
  sigaction(signalNumber, &action, nullptr);
}

// One attempt to write, never waiting: the terminal may have hung up, or be
// there but not reading. Safe in a signal handler.
void WriteWithoutWaiting(const char* bytes, std::size_t length) {
  int flags = fcntl(STDOUT_FILENO, F_GETFL);
  if (flags < 0) return;
  if (!(flags & O_NONBLOCK)) fcntl(STDOUT_FILENO, F_SETFL, flags | O_NONBLOCK);
  ssize_t ignored = write(STDOUT_FILENO, bytes, length);
  (void)ignored;
  if (!(flags & O_NONBLOCK)) fcntl(STDOUT_FILENO, F_SETFL, flags);
}

// The user's settings back at once, without waiting for output to drain;
// from the background too, where the system would stop the program for it
// (SIGTTOU is ignored meanwhile). Safe in a signal handler.
void RestoreSettingsNow() {
  if (!termiosSaved.load()) return;
  struct sigaction ignoreTtou{};
  struct sigaction previousTtou{};
  ignoreTtou.sa_handler = SIG_IGN;
  sigaction(SIGTTOU, &ignoreTtou, &previousTtou);
  tcsetattr(STDIN_FILENO, TCSANOW, &savedTermios);
  sigaction(SIGTTOU, &previousTtou, nullptr);
}

// Ctrl+Z, handled at once rather than through the main loop: a shell that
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
    ssize_t ignored = write(STDOUT_FILENO, suspendSequence, static_cast<std::size_t>(suspendLength.load()));
    (void)ignored;
    // The shell may have taken the terminal already; giving the settings
    // back from the background must not stop the program before it is done.
    RestoreSettingsNow();
  }
  struct sigaction stop{};
  stop.sa_handler = SIG_DFL;
  sigaction(SIGTSTP, &stop, nullptr);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGTSTP);
  sigprocmask(SIG_UNBLOCK, &set, nullptr);
  unsigned continues = continueCount.load();
  raise(SIGTSTP);
  SetHandler(SIGTSTP, OnSuspendSignal);
  // Continued: SIGCONT's handler has told the main loop to take the terminal
  // again and draw everything anew. Without a SIGCONT the system ignored
  // the stop (a process group whose shell is gone): the same, at once.
  if (continueCount.load() == continues) TellMainLoop(SIGCONT);
  errno = saved;
}

void EmergencyRestore() {
  if (rawModeOn.load()) WriteWithoutWaiting(restoreSequence, sizeof restoreSequence - 1);
  RestoreSettingsNow();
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

bool WriteAll(std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t put = write(STDOUT_FILENO, bytes.data(), bytes.size());
    if (put < 0 && errno == EINTR) continue;
    if (put < 0 && errno == EAGAIN) {
      pollfd out{STDOUT_FILENO, POLLOUT, 0};
      poll(&out, 1, 100);
      continue;
    }
    if (put <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(put));
  }
  return true;
}

// Ctrl+Z held back while it lives: its handler then never sees a frame or
// its own restore sequence half written.
class HoldBackSuspend {
 public:
  HoldBackSuspend() {
    sigset_t block;
    sigemptyset(&block);
    sigaddset(&block, SIGTSTP);
    sigprocmask(SIG_BLOCK, &block, &previous_);
  }
  ~HoldBackSuspend() { sigprocmask(SIG_SETMASK, &previous_, nullptr); }
  HoldBackSuspend(const HoldBackSuspend&) = delete;
  HoldBackSuspend& operator=(const HoldBackSuspend&) = delete;

 private:
  sigset_t previous_;
};

bool Contains(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

}  // namespace

ColorMode DetectColorMode(const char* noColor, const char* term, const char* colorTerm) {
  if (noColor != nullptr && noColor[0] != '\0') return ColorMode::Monochrome;
  std::string_view t = term != nullptr ? term : "";
  if (t.empty() || t == "dumb" || Contains(t, "mono") || t.ends_with("-m") || t == "vt52" || t == "vt100" ||
      t == "vt102" || t == "vt220" || t == "vt320" || t == "vt420") {
    return ColorMode::Monochrome;
  }
  std::string_view ct = colorTerm != nullptr ? colorTerm : "";
  if (ct == "truecolor" || ct == "24bit") return ColorMode::TrueColor;
  return ColorMode::Palette16;
}

bool TerminalAddressesCursor(const char* term) {
  // The types of the terminal database that have no cursor addressing and
  // are met in practice: Emacs' shell buffer and editors' consoles say dumb.
  static constexpr std::string_view cannot[] = {"dumb", "unknown", "dialup", "network", "lpr", "printer", "glasstty"};
  std::string_view t = term != nullptr ? term : "";
  for (std::string_view name : cannot) {
    if (t == name) return false;
  }
  return true;
}

struct TerminalBackend::Impl {
  int pipeRead = -1;
  termios raw{};
  RendererState renderer;
  ColorMode mode = ColorMode::Palette16;
  int rows = 25;
  int columns = 80;
  bool noticeShown = false;
  bool gone = false;  // the terminal hung up
  bool breakPending = false;
  bool terminatePending = false;
  int terminateSignal = SIGTERM;
  bool hangupPending = false;
  std::vector<int> eventSignals = EventSignals();
  ScreenGrid lastScreen{};
  CursorState lastCursor{};
  bool haveScreen = false;
  KeyDecoder decoder;

  // Waits at most timeoutMs (negative: no limit) for typed bytes; "" when none came.
  std::string ReadBytes(int timeoutMs);

  void ReadSize() {
    winsize size{};
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0 && size.ws_row > 0) {
      rows = size.ws_row;
      columns = size.ws_col;
    }
  }

  bool Visible() const { return rows >= ScreenRows && columns >= ScreenColumns; }

  // Writes with Ctrl+Z held back, so that its restore never lands inside a
  // half-written escape sequence.
  void Write(std::string_view bytes) {
    if (gone) return;
    bool written;
    {
      HoldBackSuspend hold;
      written = WriteAll(bytes);
    }
    if (!written) {
      gone = true;
      hangupPending = true;
    }
  }

  void EnterRawMode() {
    tcsetattr(STDIN_FILENO, TCSADRAIN, &raw);
    rawModeOn = true;
    // Autowrap off: a character in the last cell never scrolls the terminal.
    Write("\x1b[?7l\x1b[?25l");
    renderer.Valid = false;
    noticeShown = false;
  }

  // The modes as the user had them and the cursor under the program's last
  // text (a coloured but empty background below it does not count), ready
  // for the shell's prompt; the screen itself stays.
  std::string BelowScreen() const {
    std::string out = "\x1b[0m\x1b[?25h\x1b[?7h";
    if (!haveScreen || !Visible() || noticeShown) return out + "\r\n";
    int last = 0;
    for (int row = 1; row <= ScreenRows; ++row) {
      for (int column = 1; column <= ScreenColumns; ++column) {
        std::uint8_t c = lastScreen.At(row, column).Character;
        if (c != ' ' && c != 0 && c != 255) last = row;
      }
    }
    if (last < rows) return out + "\x1b[" + std::to_string(last + 1) + ";1H\x1b[K";
    return out + "\x1b[" + std::to_string(rows) + ";1H\n";
  }

  // Keeps the sequence Ctrl+Z writes up to date with the screen.
  void PrepareSuspend() {
    std::string sequence = BelowScreen();
    if (sequence.size() >= sizeof suspendSequence) return;
    if (static_cast<int>(sequence.size()) == suspendLength.load() &&
        std::memcmp(sequence.data(), suspendSequence, sequence.size()) == 0) {
      return;
    }
    HoldBackSuspend hold;
    std::memcpy(suspendSequence, sequence.data(), sequence.size());
    suspendLength = static_cast<int>(sequence.size());
  }

  enum class Leave { BelowScreen, InPlace, NewLine };
  void LeaveRawMode(Leave how) {
    std::string out = "\x1b[0m\x1b[?25h\x1b[?7h";
    if (how == Leave::BelowScreen) out = BelowScreen();
    if (how == Leave::NewLine) out += "\r\n";
    // In place: the next program draws over the screen from its first frame.
    Write(out);
    rawModeOn = false;
    tcsetattr(STDIN_FILENO, TCSADRAIN, &savedTermios);
  }

  // After a hang-up the terminal may still be there (SIGHUP sent by a
  // session manager or a script) or not: the settings go back, and the
  // modes are reset with one write that cannot block either way.
  void LeaveQuietly() {
    std::string out = BelowScreen();
    WriteWithoutWaiting(out.data(), out.size());
    rawModeOn = false;
    RestoreSettingsNow();
  }

  void InstallHandlers() {
    for (int s : eventSignals) SetEventHandler(s);
    SetHandler(SIGTSTP, OnSuspendSignal);
  }

  // A program started in this process begins with the dispositions of a fresh one.
  void ResetHandlers() {
    for (int s : eventSignals) signal(s, SIG_DFL);
    signal(SIGTSTP, SIG_DFL);
  }

  void ShowNotice() {
    std::string out = "\x1b[0m\x1b[H\x1b[2J";
    out += "Please enlarge the terminal\r\n";
    out += "to at least 80x25\r\n";
    out += "(now " + std::to_string(columns) + "x" + std::to_string(rows) + ")";
    Write(out);
    noticeShown = true;
    renderer.Valid = false;
  }

  void Redraw() {
    if (!haveScreen) return;
    if (!Visible()) {
      ShowNotice();
      return;
    }
    Write(RenderFrame(lastScreen, lastCursor, renderer, mode));
  }

  // Takes the signals that arrived; handles those the console need not see.
  void DrainSignals() {
    std::vector<unsigned char> bytes;
    unsigned char buffer[64];
    ssize_t got;
    while ((got = read(pipeRead, buffer, sizeof buffer)) > 0) bytes.insert(bytes.end(), buffer, buffer + got);
    {
      for (unsigned char signalByte : bytes) {
        switch (signalByte) {
          case SIGINT: case SIGQUIT: breakPending = true; break;
          case SIGHUP: hangupPending = true; gone = true; break;
          case SIGCONT:
            // Back from Ctrl+Z (or any stop, or a stop that did not happen):
            // the terminal again, and a full repaint.
            if (!gone) {
              ReadSize();
              EnterRawMode();
              Redraw();
            }
            break;
          case SIGWINCH:
            ReadSize();
            renderer.Valid = false;
            noticeShown = false;
            Redraw();
            break;
          default:
            // SIGTERM and every other signal that ends a program; the first one counts.
            if (!terminatePending) terminateSignal = signalByte;
            terminatePending = true;
            break;
        }
      }
    }
  }
};

bool TerminalBackend::Available() { return isatty(STDIN_FILENO) && isatty(STDOUT_FILENO); }

TerminalBackend::TerminalBackend() : impl_(std::make_unique<Impl>()) {
  Impl& t = *impl_;
  int fds[2];
  if (pipe2(fds, O_CLOEXEC | O_NONBLOCK) == 0) {
    t.pipeRead = fds[0];
    signalPipeWrite = fds[1];
  }
  tcgetattr(STDIN_FILENO, &savedTermios);
  termiosSaved = true;
  t.raw = savedTermios;
  t.raw.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | ICRNL | INLCR | IGNCR | ISTRIP | IMAXBEL);
  // Canonical input and echo off; signals stay on so that Ctrl+C and Ctrl+Z
  // are noticed whatever the program is doing.
  t.raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ECHONL | IEXTEN);
  t.raw.c_lflag |= ISIG;
  t.raw.c_cc[VMIN] = 1;
  t.raw.c_cc[VTIME] = 0;
  t.raw.c_cc[VQUIT] = _POSIX_VDISABLE;

  t.InstallHandlers();
  for (int s : crashSignals) SetHandler(s, OnCrashSignal);
  std::set_terminate(OnTerminate);

  t.mode = DetectColorMode(std::getenv("NO_COLOR"), std::getenv("TERM"), std::getenv("COLORTERM"));
  t.ReadSize();
  t.EnterRawMode();
}

TerminalBackend::~TerminalBackend() {
  Impl& t = *impl_;
  if (termiosSaved.load()) {
    if (t.gone) {
      t.LeaveQuietly();
    } else {
      t.LeaveRawMode(Impl::Leave::NewLine);
    }
    termiosSaved = false;
  }
  t.ResetHandlers();
  for (int s : crashSignals) signal(s, SIG_DFL);
  if (signalPipeWrite >= 0) close(signalPipeWrite);
  signalPipeWrite = -1;
  if (t.pipeRead >= 0) close(t.pipeRead);
}

void TerminalBackend::Present(const ScreenGrid& screen, const CursorState& cursor) {
  Impl& t = *impl_;
  t.DrainSignals();
  t.lastScreen = screen;
  t.lastCursor = cursor;
  t.haveScreen = true;
  if (t.gone) return;
  if (!t.Visible()) {
    if (!t.noticeShown) t.ShowNotice();
    return;
  }
  std::string frame = RenderFrame(screen, cursor, t.renderer, t.mode);
  if (!frame.empty()) {
    t.Write(frame);
    t.PrepareSuspend();
  }
}

std::string TerminalBackend::Impl::ReadBytes(int timeoutMs) {
  Impl& t = *this;
  t.DrainSignals();
  if (t.gone || t.breakPending || t.terminatePending) return "";
  pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {t.pipeRead, POLLIN, 0}};
  int ready = poll(fds, 2, timeoutMs);
  if (ready <= 0) return "";
  if (fds[1].revents & POLLIN) t.DrainSignals();
  if (fds[0].revents & (POLLHUP | POLLERR | POLLNVAL)) {
    if (!(fds[0].revents & POLLIN)) {
      t.gone = true;
      t.hangupPending = true;
      return "";
    }
  }
  if (!(fds[0].revents & POLLIN)) return "";
  char buffer[4096];
  ssize_t got = read(STDIN_FILENO, buffer, sizeof buffer);
  if (got < 0 && (errno == EINTR || errno == EAGAIN)) return "";
  if (got <= 0) {
    t.gone = true;
    t.hangupPending = true;
    return "";
  }
  return std::string(buffer, static_cast<std::size_t>(got));
}

void TerminalBackend::ReadKeys(int timeoutMs, std::vector<std::string>& keys) {
  Impl& t = *impl_;
  std::string bytes = t.ReadBytes(t.decoder.WaitLimit(timeoutMs, NowMs()));
  std::int64_t now = NowMs();
  t.decoder.Feed(bytes, now, keys);
  t.decoder.Expire(now, keys);
}

void TerminalBackend::DiscardInput() {
  impl_->decoder.Reset();
  if (!impl_->gone) tcflush(STDIN_FILENO, TCIFLUSH);
}

ConsoleEvent TerminalBackend::TakeEvent() {
  Impl& t = *impl_;
  // Lowered before the pipe is read: a signal that comes meanwhile raises it again.
  ConsoleEventArrived = false;
  t.DrainSignals();
  ConsoleEvent event = ConsoleEvent::None;
  if (t.hangupPending) {
    t.hangupPending = false;
    event = ConsoleEvent::Hangup;
  } else if (t.terminatePending) {
    t.terminatePending = false;
    event = ConsoleEvent::Terminate;
  } else if (t.breakPending) {
    t.breakPending = false;
    event = ConsoleEvent::Break;
  }
  if (t.hangupPending || t.terminatePending || t.breakPending) ConsoleEventArrived = true;
  return event;
}

int TerminalBackend::TerminateSignal() { return impl_->terminateSignal; }

std::int64_t TerminalBackend::NowMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

bool TerminalBackend::ScreenVisible() {
  impl_->DrainSignals();
  return impl_->Visible();
}

bool TerminalBackend::IsMonochrome() { return impl_->mode == ColorMode::Monochrome; }

int TerminalBackend::ExecProgram(const std::string& path) {
  Impl& t = *impl_;
  t.LeaveRawMode(Impl::Leave::InPlace);
  t.ResetHandlers();
  std::string name = path.substr(path.rfind('/') + 1);
  char* arguments[] = {name.data(), nullptr};
  execv(path.c_str(), arguments);
  int error = errno;
  t.InstallHandlers();
  t.EnterRawMode();
  t.Redraw();
  return error;
}

void TerminalBackend::Finish(bool silent) {
  Impl& t = *impl_;
  if (silent) t.gone = true;
  if (termiosSaved.load()) {
    if (t.gone) {
      t.LeaveQuietly();
    } else {
      t.LeaveRawMode(Impl::Leave::BelowScreen);
    }
    termiosSaved = false;
  }
}

#include "system/terminal/terminal_backend.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string_view>
#include <system_error>
#include <vector>

#include "runtime/console/console_events.h"
#include "system/terminal/escape_sequences.h"
#include "system/terminal/key_decoder.h"
#include "system/terminal/terminal_renderer.h"
#include "system/terminal/terminal_signals.h"

namespace tarvek {

namespace {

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

[[noreturn]] void FailToStart(const char* what) { throw std::system_error(errno, std::generic_category(), what); }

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
  ScreenGrid lastScreen{};
  CursorState lastCursor{};
  bool haveScreen = false;
  // A picture of the whole terminal shown instead of the grid (the map).
  CellPicture lastPicture;
  bool pictureShown = false;
  bool resized = false;  // the size changed since the program last asked
  KeyDecoder decoder;

  // Waits at most timeoutMs (negative: no limit) for typed bytes; "" when
  // none came. The wait ends too when the watched descriptor is ready,
  // which sets ready.
  std::string ReadBytes(int timeoutMs, WatchedDescriptor watched, bool& ready);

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

  // False when the terminal refused the raw mode (errno says why): nothing
  // is drawn then, as keys would echo and lines wait for Enter.
  bool EnterRawMode() {
    if (!ApplySettings(raw, false)) return false;
    SetRawModeOn(true);
    // Autowrap off: a character in the last cell never scrolls the terminal.
    std::string modes(escape::AutowrapOff);
    modes += escape::HideCursor;
    Write(modes);
    renderer.Valid = false;
    noticeShown = false;
    return true;
  }

  // The modes as the user had them and the cursor under the program's last
  // text (a coloured but empty background below it does not count), ready
  // for the shell's prompt; the screen itself stays.
  std::string BelowScreen() const {
    std::string out = escape::ModesBack;
    if (!haveScreen || !Visible() || noticeShown) return out + std::string(escape::NewLine);
    int last = 0;
    for (int row = 1; row <= ScreenRows; ++row) {
      for (int column = 1; column <= ScreenColumns; ++column) {
        std::uint8_t c = lastScreen.At(row, column).Character;
        if (c != ' ' && c != 0 && c != 255) last = row;
      }
    }
    if (last < rows) {
      escape::AppendCursorTo(out, last + 1, 1);
      return out + std::string(escape::EraseLineEnd);
    }
    escape::AppendCursorTo(out, rows, 1);
    return out + "\n";
  }

  enum class Leave { BelowScreen, InPlace, NewLine };
  void LeaveRawMode(Leave how) {
    std::string out = escape::ModesBack;
    if (how == Leave::BelowScreen) out = BelowScreen();
    if (how == Leave::NewLine) out += escape::NewLine;
    // In place: the next program draws over the screen from its first frame.
    Write(out);
    SetRawModeOn(false);
    // Where waiting for the output fails, the settings go back at once.
    if (!ApplySettings(UserSettings(), false)) RestoreUserSettingsNow();
  }

  // After a hang-up the terminal may still be there (SIGHUP sent by a
  // session manager or a script) or not: the settings go back, and the
  // modes are reset with one write that cannot block either way.
  void LeaveQuietly() {
    std::string out = BelowScreen();
    WriteWithoutWaiting(out.data(), out.size());
    SetRawModeOn(false);
    RestoreUserSettingsNow();
  }

  void ShowNotice() {
    std::string out(escape::ResetAttributes);
    out += escape::CursorHome;
    out += escape::EraseScreen;
    // Each line cut to the terminal's width, and no more lines than it has
    // rows, so that nothing wraps or scrolls on a terminal of a few cells.
    const std::string lines[] = {"Please enlarge the terminal", "to at least 80x25",
                                 "(now " + std::to_string(columns) + "x" + std::to_string(rows) + ")"};
    int shown = std::min(rows, 3);
    for (int i = 0; i < shown; ++i) {
      if (i > 0) out += escape::NewLine;
      out += lines[i].substr(0, static_cast<std::size_t>(std::max(columns, 1)));
    }
    Write(out);
    noticeShown = true;
    renderer.Valid = false;
  }

  void Redraw() {
    if (!haveScreen && !pictureShown) return;
    if (!Visible()) {
      ShowNotice();
      return;
    }
    if (pictureShown) {
      // A picture of another size waits for the program to draw it anew.
      if (lastPicture.Rows == rows && lastPicture.Columns == columns) Write(RenderPicture(lastPicture, renderer, mode));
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
          case SIGINT:
          case SIGQUIT: breakPending = true; break;
          case SIGHUP:
            hangupPending = true;
            gone = true;
            break;
          case SIGCONT:
            // Back from Ctrl+Z (or any stop, or a stop that did not happen):
            // the terminal again, and a full repaint.
            if (!gone) {
              // The terminal may have changed its size while the program
              // stood still: as after SIGWINCH, what was drawn is drawn anew.
              int oldRows = rows;
              int oldColumns = columns;
              ReadSize();
              renderer.Valid = false;
              if (rows != oldRows || columns != oldColumns) {
                resized = true;
                noticeShown = false;
              }
              if (EnterRawMode()) {
                Redraw();
              } else {
                // A terminal that will not be raw again cannot be drawn on:
                // the program ends as after a hang-up, its settings given back.
                gone = true;
                hangupPending = true;
              }
            }
            break;
          case SIGWINCH:
            resized = true;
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
  termios user{};
  if (tcgetattr(STDIN_FILENO, &user) != 0) FailToStart("reading the terminal's settings");
  t.pipeRead = OpenSignalPipe();
  if (t.pipeRead < 0) FailToStart("making a pipe for signals");
  KeepUserSettings(user);
  t.raw = user;
  t.raw.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | ICRNL | INLCR | IGNCR | ISTRIP | IMAXBEL);
  // Canonical input and echo off; signals stay on so that Ctrl+C and Ctrl+Z
  // are noticed whatever the program is doing.
  t.raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ECHONL | IEXTEN);
  t.raw.c_lflag |= ISIG;
  t.raw.c_cc[VMIN] = 1;
  t.raw.c_cc[VTIME] = 0;
  t.raw.c_cc[VQUIT] = _POSIX_VDISABLE;

  if (!InstallSessionHandlers() || !InstallCrashHandlers()) {
    int error = errno;
    Release();
    errno = error;
    FailToStart("setting up the signal handlers");
  }

  t.mode = DetectColorMode(std::getenv("NO_COLOR"), std::getenv("TERM"), std::getenv("COLORTERM"));
  t.ReadSize();
  if (!t.EnterRawMode()) {
    int error = errno;
    Release();
    errno = error;
    FailToStart("setting the terminal's raw mode");
  }
}

void TerminalBackend::Release() {
  Impl& t = *impl_;
  ResetSessionHandlers();
  ResetCrashHandlers();
  ForgetUserSettings();
  CloseSignalPipe(t.pipeRead);
  t.pipeRead = -1;
}

TerminalBackend::~TerminalBackend() {
  Impl& t = *impl_;
  if (UserSettingsKept()) {
    if (t.gone) {
      t.LeaveQuietly();
    } else {
      t.LeaveRawMode(Impl::Leave::NewLine);
    }
  }
  Release();
}

void TerminalBackend::Present(const ScreenGrid& screen, const CursorState& cursor) {
  Impl& t = *impl_;
  t.DrainSignals();
  if (t.pictureShown) {
    // Back from a picture of the whole terminal: the grid is drawn whole.
    t.pictureShown = false;
    t.renderer.Valid = false;
  }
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
    PrepareSuspendSequence(t.BelowScreen());
  }
}

TerminalSize TerminalBackend::Size() {
  impl_->DrainSignals();
  return {impl_->rows, impl_->columns};
}

void TerminalBackend::PresentPicture(const CellPicture& picture) {
  Impl& t = *impl_;
  t.DrainSignals();
  t.lastPicture = picture;
  t.pictureShown = true;
  if (t.gone) return;
  if (!t.Visible()) {
    if (!t.noticeShown) t.ShowNotice();
    return;
  }
  if (picture.Rows != t.rows || picture.Columns != t.columns) return;  // drawn anew at the new size
  std::string frame = RenderPicture(picture, t.renderer, t.mode);
  if (!frame.empty()) t.Write(frame);
}

bool TerminalBackend::TakeResize() {
  impl_->DrainSignals();
  bool resized = impl_->resized;
  impl_->resized = false;
  return resized;
}

std::string TerminalBackend::Impl::ReadBytes(int timeoutMs, WatchedDescriptor watched, bool& ready) {
  Impl& t = *this;
  ready = false;
  t.DrainSignals();
  if (t.gone || t.breakPending || t.terminatePending) return "";
  // The keyboard, the signals' pipe and, when one is watched, the network.
  bool network = watched.Descriptor >= 0;
  pollfd fds[3] = {{STDIN_FILENO, POLLIN, 0},
                   {t.pipeRead, POLLIN, 0},
                   {watched.Descriptor, static_cast<short>(POLLIN | (watched.Writing ? POLLOUT : 0)), 0}};
  if (poll(fds, network ? 3 : 2, timeoutMs) <= 0) return "";
  if (fds[1].revents & POLLIN) t.DrainSignals();
  if (network && fds[2].revents != 0) ready = true;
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

void TerminalBackend::ReadKeys(int timeoutMs, std::vector<std::string>& keys) { ReadKeysOrReady(timeoutMs, {}, keys); }

bool TerminalBackend::ReadKeysOrReady(int timeoutMs, WatchedDescriptor watched, std::vector<std::string>& keys) {
  Impl& t = *impl_;
  bool ready = false;
  std::string bytes = t.ReadBytes(t.decoder.WaitLimit(timeoutMs, NowMs()), watched, ready);
  std::int64_t now = NowMs();
  t.decoder.Feed(bytes, now, keys);
  t.decoder.Expire(now, keys);
  return ready;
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
  // The program started here begins with the dispositions of a fresh one.
  ResetSessionHandlers();
  std::string name = path.substr(path.rfind('/') + 1);
  char* arguments[] = {name.data(), nullptr};
  execv(path.c_str(), arguments);
  int error = errno;
  InstallSessionHandlers();
  if (t.EnterRawMode()) {
    t.Redraw();
  } else {
    t.gone = true;
    t.hangupPending = true;
  }
  return error;
}

void TerminalBackend::Finish(bool silent) {
  Impl& t = *impl_;
  if (silent) t.gone = true;
  if (UserSettingsKept()) {
    if (t.gone) {
      t.LeaveQuietly();
    } else {
      t.LeaveRawMode(Impl::Leave::BelowScreen);
    }
    ForgetUserSettings();
  }
}

}  // namespace tarvek

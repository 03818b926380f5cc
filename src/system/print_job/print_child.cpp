/*
 * Runs helper programs in process groups of their own and feeds a print job to lp through pipes.
 * PrintWithLp blocks the ending signals, spawns lp, then loops: read its errors, write more of the
 * job, check for its end, the deadline and a pending signal, and sleep briefly in poll. The loop
 * relies on the helpers not blocking, and on the child's pid being its group's id too. Each way
 * out of the loop has lp reaped or given up on and both pipes closed before the signal mask is
 * restored.
 */
#include "system/print_job/print_child.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>

extern char** environ;

namespace tarvek {

namespace {

// Between SIGTERM and SIGKILL for a child that is ended.
constexpr auto EndGrace = std::chrono::milliseconds(500);

// While lp runs, the signals that end the program wait (blocked), so that
// one that comes ends lp and all it started first and then takes its
// course as the mask is given back. SIGPIPE, from an lp that stops reading
// its input, is taken and dropped: lp's end tells why.
class HeldSignals {
 public:
  HeldSignals() {
    sigemptyset(&held_);
    for (int s : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE}) sigaddset(&held_, s);
    pthread_sigmask(SIG_BLOCK, &held_, &old_);
    sigset_t pending;
    sigpending(&pending);
    // Remembers a SIGPIPE that was pending before this object, so that the destructor does not
    // swallow one that is not lp's doing.
    pipeWasPending_ = sigismember(&pending, SIGPIPE) == 1;
  }
  // The order matters: SIGPIPE is taken while still blocked, since restoring the mask first would
  // deliver it. The zero timeout makes sigtimedwait return at once when none is pending.
  ~HeldSignals() {
    if (!pipeWasPending_) {
      sigset_t pipe;
      sigemptyset(&pipe);
      sigaddset(&pipe, SIGPIPE);
      timespec now{};
      while (sigtimedwait(&pipe, nullptr, &now) == SIGPIPE) {
      }
    }
    pthread_sigmask(SIG_SETMASK, &old_, nullptr);
  }
  HeldSignals(const HeldSignals&) = delete;
  HeldSignals& operator=(const HeldSignals&) = delete;

  // Looks at the pending set without taking anything from it, so the signal is still there to be
  // delivered when the mask is restored.
  bool EndingSignalCame() const {
    sigset_t pending;
    sigpending(&pending);
    for (int s : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
      if (sigismember(&pending, s) == 1) return true;
    }
    return false;
  }

 private:
  sigset_t held_;
  sigset_t old_;
  bool pipeWasPending_ = false;
};

}  // namespace

void CloseFd(int& fd) {
  if (fd >= 0) close(fd);
  fd = -1;
}

int SpawnInOwnGroup(std::vector<std::string> arguments, posix_spawn_file_actions_t& actions, pid_t& child) {
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t defaults;
  sigemptyset(&defaults);
  for (int s : {SIGPIPE, SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGXFSZ, SIGTSTP}) sigaddset(&defaults, s);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  sigset_t none;
  sigemptyset(&none);
  // A signal mask is inherited through exec. Without this empty one, a child started under
  // HeldSignals would keep SIGTERM blocked and EndGroup would always have to wait for SIGKILL.
  posix_spawnattr_setsigmask(&attributes, &none);
  // Group 0 means a new group numbered by the child's own pid, which is what lets kill(-child)
  // reach it and its descendants.
  posix_spawnattr_setpgroup(&attributes, 0);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETPGROUP);
  std::vector<char*> argv;
  // The pointers lead into the by-value arguments, which live until posix_spawnp has returned.
  for (std::string& a : arguments) argv.push_back(a.data());
  argv.push_back(nullptr);
  int spawned = posix_spawnp(&child, argv[0], &actions, &attributes, argv.data(), environ);
  posix_spawnattr_destroy(&attributes);
  if (spawned != 0) child = -1;
  return spawned;
}

void EndGroup(pid_t& child) {
  // Guards the negated pid below: 0 would signal the caller's own group, and -1 would turn into
  // pid 1.
  if (child <= 0) return;
  kill(-child, SIGTERM);
  auto end = std::chrono::steady_clock::now() + EndGrace;
  bool reaped = false;
  while (!reaped) {
    pid_t done = waitpid(child, nullptr, WNOHANG);
    // An error other than EINTR, such as ECHILD, means there is nothing left to wait for, so it
    // counts as reaped.
    if (done == child || (done < 0 && errno != EINTR)) {
      reaped = true;
    } else if (std::chrono::steady_clock::now() >= end) {
      break;
    } else {
      poll(nullptr, 0, 5);
    }
  }
  // Sent even when the child itself went within the grace time, as others in its group may have
  // ignored SIGTERM.
  kill(-child, SIGKILL);
  if (!reaped) {
    while (waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
    }
  }
  child = -1;
}

pid_t ReapIfEnded(pid_t child, int& status) {
  siginfo_t info{};
  // WNOWAIT only looks at the end and leaves the child unreaped, so its pid stays taken until
  // waitpid below. With WNOHANG a running child also gives success, told apart by si_pid staying 0
  // from the zeroed info.
  while (waitid(P_PID, static_cast<id_t>(child), &info, WEXITED | WNOHANG | WNOWAIT) < 0) {
    if (errno != EINTR) return -1;
  }
  if (info.si_pid == 0) return 0;
  bool clean = info.si_code == CLD_EXITED && info.si_status == 0;
  if (!clean) kill(-child, SIGKILL);
  pid_t done;
  while ((done = waitpid(child, &status, 0)) < 0 && errno == EINTR) {
  }
  return done;
}

// The descriptor must be non-blocking, or read would wait once the pipe is empty.
void DrainPipe(int& fd, std::string& into, std::size_t most) {
  if (fd < 0) return;
  char buffer[1024];
  while (true) {
    ssize_t got = read(fd, buffer, sizeof buffer);
    if (got > 0) {
      // Once the limit is reached, further bytes are still read but dropped, so a talkative child
      // does not stall on a full pipe.
      if (into.size() < most) into.append(buffer, static_cast<std::size_t>(got));
      continue;
    }
    if (got < 0 && errno == EINTR) continue;
    if (got == 0 || (errno != EAGAIN && errno != EWOULDBLOCK)) CloseFd(fd);
    return;
  }
}

std::string LpEndText(int waitStatus) {
  if (WIFSIGNALED(waitStatus)) {
    int signal = WTERMSIG(waitStatus);
    const char* name = strsignal(signal);
    return "lp ended by signal " + std::to_string(signal) + (name ? " (" + std::string(name) + ")" : "");
  }
  return "lp failed with status " + std::to_string(WIFEXITED(waitStatus) ? WEXITSTATUS(waitStatus) : -1);
}

// Text without a newline is taken whole. Control bytes become spaces before the end is trimmed, so
// "no printer\r\n" gives "no printer".
std::string FirstLine(const std::string& text) {
  std::string line = text.substr(0, text.find('\n'));
  for (char& c : line) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = ' ';
  }
  while (!line.empty() && line.back() == ' ') line.pop_back();
  return line;
}

std::string PrintWithLp(const std::vector<std::uint8_t>& job, const std::string& title,
                        const std::vector<std::string>& options, int timeoutSeconds) {
  HeldSignals signals;
  int input[2];
  int errors[2];
  // Close-on-exec keeps lp from inheriting the write end of its own input, which would keep it
  // from ever seeing the end of the job. The dup2 copies made for lp do not carry the flag.
  if (pipe2(input, O_CLOEXEC) != 0) return std::string("cannot start lp: ") + std::strerror(errno);
  if (pipe2(errors, O_CLOEXEC) != 0) {
    close(input[0]);
    close(input[1]);
    return std::string("cannot start lp: ") + std::strerror(errno);
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, input[0], STDIN_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, errors[1], STDERR_FILENO);
  pid_t lp = -1;
  std::vector<std::string> arguments = {"lp", "-t", title};
  arguments.insert(arguments.end(), options.begin(), options.end());
  int spawned = SpawnInOwnGroup(arguments, actions, lp);
  posix_spawn_file_actions_destroy(&actions);
  // The parent drops lp's ends: holding errors[1] would keep err from reaching its end, and
  // holding input[0] would hide that lp stopped reading.
  close(input[0]);
  close(errors[1]);
  int in = input[1];
  int err = errors[0];
  if (spawned != 0) {
    CloseFd(in);
    CloseFd(err);
    if (spawned == ENOENT) return "no lp command; install the CUPS client (cups-client)";
    return std::string("cannot start lp: ") + std::strerror(spawned);
  }
  // Neither pipe may block, or a write to an lp that is not reading would keep the loop from its
  // deadline and signal checks.
  fcntl(in, F_SETFL, O_NONBLOCK);
  fcntl(err, F_SETFL, O_NONBLOCK);
  std::string said;
  std::size_t sent = 0;
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
  int status = 0;
  while (true) {
    DrainPipe(err, said, 4096);
    if (in >= 0) {
      // Closing the input is how lp learns that the job is complete; an empty job is closed on the
      // first pass.
      if (sent == job.size()) {
        CloseFd(in);
      } else {
        ssize_t put = write(in, job.data() + sent, job.size() - sent);
        // A write may take only part: with room for 65536 of 100000 bytes, sent becomes 65536 and
        // the next pass offers the remaining 34464.
        if (put > 0) sent += static_cast<std::size_t>(put);
        if (put < 0 && errno != EAGAIN && errno != EINTR) CloseFd(in);  // lp stopped reading: its end tells why
      }
    }
    pid_t done = ReapIfEnded(lp, status);
    if (done == lp) break;
    if (done < 0) {
      CloseFd(in);
      CloseFd(err);
      return "lp could not be waited for";
    }
    if (std::chrono::steady_clock::now() >= deadline) {
      EndGroup(lp);
      CloseFd(in);
      CloseFd(err);
      return "lp took longer than " + std::to_string(timeoutSeconds) + " seconds";
    }
    if (signals.EndingSignalCame()) {
      // The job is withdrawn before the signal ends the program.
      EndGroup(lp);
      CloseFd(in);
      CloseFd(err);
      return "interrupted; the job was withdrawn";
    }
    pollfd fds[2];
    nfds_t count = 0;
    if (in >= 0) fds[count++] = {in, POLLOUT, 0};
    if (err >= 0) fds[count++] = {err, POLLIN, 0};
    // The wait is capped at 20 ms because neither lp's end nor a blocked signal wakes poll. With
    // both pipes closed it is a plain sleep.
    poll(fds, count, 20);
  }
  // Picks up what lp wrote between the last drain and its end, often the very message that
  // explains a failure.
  DrainPipe(err, said, 4096);
  CloseFd(in);
  CloseFd(err);
  bool clean = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  // Status 0 alone is not enough: an lp that ends well before the whole job was written counts as
  // a failure.
  if (clean && sent == job.size()) return "";
  std::string words = FirstLine(said);
  if (!words.empty()) return words;
  return clean ? "lp stopped taking the job" : LpEndText(status);
}

}  // namespace tarvek

/*
 * Starts a child at the head of its own process group, reads its pipes, and ends or collects it.
 * The group's number is the child's pid, so a signal sent to -child also reaches the processes
 * that child has started in its group. A pid or descriptor set to -1 means there is nothing left
 * to end or read.
 */
#include "devices/print_child.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

extern char** environ;

namespace {

// Between SIGTERM and SIGKILL for a child that is ended.
constexpr auto EndGrace = std::chrono::milliseconds(500);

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
  // Ignored and blocked signals are inherited across exec, so without this reset a SIGPIPE ignored
  // here would be ignored in the child too.
  for (int s : {SIGPIPE, SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGXFSZ, SIGTSTP}) sigaddset(&defaults, s);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  sigset_t none;
  sigemptyset(&none);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setpgroup(&attributes, 0);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETPGROUP);
  std::vector<char*> argv;
  // These pointers lead into the strings of arguments, which must stay unchanged until the spawn
  // returns.
  for (std::string& a : arguments) argv.push_back(a.data());
  argv.push_back(nullptr);
  int spawned = posix_spawnp(&child, argv[0], &actions, &attributes, argv.data(), environ);
  posix_spawnattr_destroy(&attributes);
  if (spawned != 0) child = -1;
  return spawned;
}

void EndGroup(pid_t& child) {
  if (child <= 0) return;
  kill(-child, SIGTERM);
  auto end = std::chrono::steady_clock::now() + EndGrace;
  bool reaped = false;
  while (!reaped) {
    pid_t done = waitpid(child, nullptr, WNOHANG);
    // 0 means still running; an error other than EINTR means there is no such child to wait for.
    if (done == child || (done < 0 && errno != EINTR)) {
      reaped = true;
    } else if (std::chrono::steady_clock::now() >= end) {
      break;
    } else {
      poll(nullptr, 0, 5);
    }
  }
  // Sent even when the child itself has been reaped, as others in its group may have outlived
  // SIGTERM.
  kill(-child, SIGKILL);
  if (!reaped) {
    while (waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
    }
  }
  child = -1;
}

pid_t ReapIfEnded(pid_t child, int& status) {
  siginfo_t info{};
  // WNOWAIT leaves an ended child uncollected, so its pid cannot pass to another process before
  // the kill below.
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

void DrainPipe(int& fd, std::string& into, std::size_t most) {
  if (fd < 0) return;
  char buffer[1024];
  while (true) {
    ssize_t got = read(fd, buffer, sizeof buffer);
    if (got > 0) {
      // Past the limit the bytes are still read but dropped, so that a full pipe does not block
      // the writer. The size is checked before appending, so the text may pass most by up to 1023
      // bytes.
      if (into.size() < most) into.append(buffer, static_cast<std::size_t>(got));
      continue;
    }
    if (got < 0 && errno == EINTR) continue;
    // EAGAIN means a non-blocking pipe is empty for now and stays open; end of file or a real
    // error closes it.
    if (got == 0 || (errno != EAGAIN && errno != EWOULDBLOCK)) CloseFd(fd);
    return;
  }
}

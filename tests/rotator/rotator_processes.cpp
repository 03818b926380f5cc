/*
 * Runs other programs for the rotator tests: a rotctld daemon that can be killed, paused and
 * started again on its port, and single commands whose output, exit status and duration are
 * collected. Both go through Spawn, which forks and executes. The daemon counts as started only
 * when the kernel lists its port as listening, and pid_ is set only from then until Kill. Every
 * SIGKILL is followed by waitpid, so no dead child is left behind.
 */
#include "tests/rotator/rotator_processes.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <grp.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

namespace tarvek {

namespace {

using Clock = std::chrono::steady_clock;

// Whether something listens on 127.0.0.1:port, from the kernel's table
// rather than by connecting: rotctld 4.5 may drop a connection that comes
// right after one that closed.
bool Listening(int port) {
  std::ifstream table("/proc/net/tcp");
  char wanted[32];
  std::snprintf(wanted, sizeof wanted, "0100007F:%04X", port);
  std::string line;
  while (std::getline(table, line)) {
    std::istringstream fields(line);
    std::string slot, local, remote, state;
    fields >> slot >> local >> remote >> state;
    if (local == wanted && state == "0A") return true;
  }
  return false;
}

// Starts a program; its output goes to the two pipes (or /dev/null where -1).
pid_t Spawn(const std::vector<std::string>& arguments, const ProgramStart& start, int out, int errors) {
  // The pointers lead into the strings of copy, which must stay unchanged until exec. All of this
  // is built before fork, since allocating memory in the child of a process with threads can
  // deadlock.
  std::vector<char*> argv;
  std::vector<std::string> copy = arguments;
  for (std::string& each : copy) argv.push_back(each.data());
  argv.push_back(nullptr);
  bool dropRights = start.AsNobody && geteuid() == 0;
  pid_t child = fork();
  if (child != 0) return child;
  // The child: only calls that are safe after fork, then exec.
  int null = open("/dev/null", O_RDWR);
  dup2(null, STDIN_FILENO);
  // dup2 leaves the new descriptor without the close-on-exec flag, so the pipe ends outlive exec
  // as standard output and standard error.
  dup2(out >= 0 ? out : null, STDOUT_FILENO);
  dup2(errors >= 0 ? errors : null, STDERR_FILENO);
  sigset_t none;
  sigemptyset(&none);
  // A blocked signal mask and an ignored SIGPIPE would both be inherited through exec, so the
  // child puts them back to normal first.
  sigprocmask(SIG_SETMASK, &none, nullptr);
  signal(SIGPIPE, SIG_DFL);
  if (!start.Directory.empty() && chdir(start.Directory.c_str()) != 0) _exit(126);
  // The order matters: after setuid the process no longer has the right to change its groups.
  if (dropRights && (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0)) _exit(126);
  execvp(argv[0], argv.data());
  // Reached only if exec failed. The child must end here, or a second copy of the test program
  // would run on.
  _exit(127);
}

}  // namespace

// Binding to port 0 lets the kernel choose a free port, which getsockname then reads. The port is
// not held after the close.
int FreeLoopbackPort() {
  int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = 0;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
  socklen_t length = sizeof address;
  getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
  close(fd);
  return ntohs(address.sin_port);
}

RotctldDaemon::RotctldDaemon(std::string settings) : settings_(std::move(settings)) {
  // Another program may take the free port first; then another one is tried.
  for (int attempt = 0; attempt < 5 && pid_ < 0; ++attempt) StartOn(FreeLoopbackPort());
}

RotctldDaemon::~RotctldDaemon() { Kill(); }

bool RotctldDaemon::StartOn(int port) {
  std::vector<std::string> arguments = {"rotctld", "-m", "1", "-T", "127.0.0.1", "-t", std::to_string(port)};
  if (!settings_.empty()) {
    arguments.push_back("-C");
    arguments.push_back(settings_);
  }
  pid_t child = Spawn(arguments, {}, -1, -1);
  if (child < 0) return false;
  auto deadline = Clock::now() + std::chrono::seconds(10);
  while (Clock::now() < deadline) {
    if (waitpid(child, nullptr, WNOHANG) == child) return false;  // it ended: the port was taken
    if (Listening(port)) {
      pid_ = child;
      port_ = port;
      return true;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  // The daemon still runs but did not listen within ten seconds, so it is ended and pid_ and port_
  // stay as they were.
  kill(child, SIGKILL);
  waitpid(child, nullptr, 0);
  return false;
}

// Uses the earlier port again, so a client finds the daemon at the same address. It returns false
// while one is running.
bool RotctldDaemon::Start() { return pid_ < 0 && StartOn(port_); }

void RotctldDaemon::Kill() {
  if (pid_ <= 0) return;
  kill(pid_, SIGKILL);
  // Waiting until the process has ended means its listening socket is closed before a later Start
  // wants the port.
  waitpid(pid_, nullptr, 0);
  pid_ = -1;
}

void RotctldDaemon::Stop() {
  // A stopped daemon keeps its sockets open, so a client meets silence and not a refused
  // connection.
  if (pid_ > 0) kill(pid_, SIGSTOP);
}

void RotctldDaemon::Continue() {
  if (pid_ > 0) kill(pid_, SIGCONT);
}

ProgramRun RunProgram(const std::vector<std::string>& arguments, std::chrono::milliseconds limit,
                      const ProgramStart& start) {
  ProgramRun run;
  int out[2];
  int errors[2];
  if (pipe2(out, O_CLOEXEC) != 0) return run;
  if (pipe2(errors, O_CLOEXEC) != 0) {
    close(out[0]);
    close(out[1]);
    return run;
  }
  auto began = Clock::now();
  pid_t child = Spawn(arguments, start, out[1], errors[1]);
  // The parent has to close its copies of the write ends, or the reads below would never see the
  // end of the output.
  close(out[1]);
  close(errors[1]);
  auto deadline = began + limit;
  pollfd reading[2] = {{out[0], POLLIN, 0}, {errors[0], POLLIN, 0}};
  int openPipes = 2;
  while (openPipes > 0) {
    // The time left is worked out anew in each round, so the limit covers the whole run and not
    // each wait.
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    if (left.count() <= 0) {
      run.TimedOut = true;
      break;
    }
    if (poll(reading, 2, static_cast<int>(left.count())) < 0 && errno != EINTR) break;
    for (pollfd& each : reading) {
      if (each.fd < 0 || each.revents == 0) continue;
      char buffer[4096];
      ssize_t got = read(each.fd, buffer, sizeof buffer);
      if (got > 0) {
        (each.fd == out[0] ? run.Out : run.Errors).append(buffer, static_cast<std::size_t>(got));
      } else {
        close(each.fd);
        // poll passes over a negative descriptor, so a finished pipe drops out while the other is
        // still read.
        each.fd = -1;
        --openPipes;
      }
    }
  }
  for (pollfd& each : reading)
    if (each.fd >= 0) close(each.fd);
  if (child > 0) {
    if (run.TimedOut) kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    // A run that timed out or was ended by a signal keeps the Status it began with.
    if (!run.TimedOut && WIFEXITED(status)) run.Status = WEXITSTATUS(status);
  }
  run.Took = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - began);
  return run;
}

std::optional<double> ReadBackAzimuth(const std::string& address) {
  ProgramRun run = RunProgram({"rotctl", "-m", "2", "-r", address, "p"}, std::chrono::seconds(20));
  if (run.Status != 0 || run.Out.empty()) return std::nullopt;
  char* end = nullptr;
  double azimuth = std::strtod(run.Out.c_str(), &end);
  // strtod leaves end at the start when the output does not begin with a number, which tells that
  // apart from an azimuth of 0.
  if (end == run.Out.c_str()) return std::nullopt;
  return azimuth;
}

}  // namespace tarvek

/*
 * Runs one lp process per print job and feeds it converted text. The first non-empty Write starts
 * lp, later ones send to the same process, and Finish closes its input and waits for its exit. A
 * child_ of -1 means no job is running, which is how Write knows to start one and Finish knows
 * there is nothing to end. What lp says on its error pipe gathers in errorText_ and becomes the
 * message of a failure.
 */
#include "lp_printer.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>
#include <vector>

#include "console_errors.h"
#include "cp437.h"

extern char** environ;

namespace {

constexpr const char* Where = "Printer";
// How long lp may take to hand a finished job to the print queue.
constexpr auto LpTimeout = std::chrono::seconds(60);

}  // namespace

LpPrinterSink::~LpPrinterSink() {
  // A job that was not finished (the program ended in the middle of a
  // listing) is withdrawn rather than printed half.
  if (child_ > 0) {
    kill(child_, SIGTERM);
    waitpid(child_, nullptr, 0);
  }
  if (input_ >= 0) close(input_);
  if (errors_ >= 0) close(errors_);
}

void LpPrinterSink::Start() {
  // A socket rather than a pipe for lp's input: a write to an lp that has
  // already failed then reports EPIPE instead of raising SIGPIPE.
  int inputPair[2];
  int errorPipe[2];
  // Close-on-exec keeps these descriptors out of lp except for the copies made by dup2 below. If
  // lp inherited our sending end, it would never see the end of its input.
  if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, inputPair) != 0) FailWithErrno(errno, Where);
  if (pipe2(errorPipe, O_CLOEXEC) != 0) {
    // Saved first, because close may overwrite errno.
    int error = errno;
    close(inputPair[0]);
    close(inputPair[1]);
    FailWithErrno(error, Where);
  }
  shutdown(inputPair[0], SHUT_WR);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, inputPair[0], STDIN_FILENO);
  // lp's own words never reach the terminal the screen is drawn on.
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, errorPipe[1], STDERR_FILENO);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t defaults;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGPIPE);
  sigaddset(&defaults, SIGINT);
  sigaddset(&defaults, SIGTERM);
  // Ignored signals stay ignored across exec, so they are reset here; otherwise lp could ignore
  // the SIGTERM that withdraws a job.
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);

  std::vector<std::string> arguments = {"lp", "-t", "TARVEK beam heading list"};
  std::vector<char*> argv;
  // These pointers lead into the strings of arguments, which must stay unchanged until the spawn
  // returns.
  for (std::string& a : arguments) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t child = -1;
  int spawned = posix_spawnp(&child, "lp", &actions, &attributes, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  // The parent drops lp's ends, so that once lp exits a send fails and the error pipe reaches its
  // end.
  close(inputPair[0]);
  close(errorPipe[1]);
  // posix_spawnp returns the error number itself, not through errno.
  if (spawned != 0) {
    close(inputPair[1]);
    close(errorPipe[0]);
    if (spawned == ENOENT) {
      throw ConsoleFailure("Device fault", "Printer: no lp command; install the CUPS client (cups-client)");
    }
    FailWithErrno(spawned, Where);
  }
  child_ = child;
  input_ = inputPair[1];
  errors_ = errorPipe[0];
  errorText_.clear();
}

// Gathers what lp has written so far without waiting for more, and returns the first line of
// everything gathered. It may be called repeatedly during a job. Past about 4 KB, text is read but
// no longer kept.
std::string LpPrinterSink::TakeErrors() {
  if (errors_ >= 0) {
    fcntl(errors_, F_SETFL, O_NONBLOCK);
    char buffer[1024];
    ssize_t got;
    while ((got = read(errors_, buffer, sizeof buffer)) > 0 && errorText_.size() < 4096) {
      errorText_.append(buffer, static_cast<std::size_t>(got));
    }
  }
  std::string first = errorText_.substr(0, errorText_.find('\n'));
  while (!first.empty() && (first.back() == '\r' || first.back() == ' ')) first.pop_back();
  return first;
}

void LpPrinterSink::FailWithLpMessage(const std::string& fallback) {
  // Read before the pipe is closed below, or lp's words would be lost.
  std::string said = TakeErrors();
  if (child_ > 0) {
    kill(child_, SIGTERM);
    waitpid(child_, nullptr, 0);
    child_ = -1;
  }
  if (input_ >= 0) close(input_);
  if (errors_ >= 0) close(errors_);
  input_ = errors_ = -1;
  throw ConsoleFailure("Device fault", std::string(Where) + ": " + (said.empty() ? fallback : said));
}

void LpPrinterSink::Write(std::string_view bytes) {
  if (bytes.empty()) return;
  if (child_ < 0) Start();
  std::string text = PcTextToUtf8(bytes, true);
  std::string_view rest(text);
  while (!rest.empty()) {
    ssize_t put = send(input_, rest.data(), rest.size(), MSG_NOSIGNAL);
    if (put < 0 && errno == EINTR) continue;
    if (put < 0) {
      // lp ended before taking the job: let its exit say why.
      int status = 0;
      waitpid(child_, &status, 0);
      child_ = -1;
      FailWithLpMessage("lp stopped taking the job");
    }
    // A send may take only part of the text, so the loop goes on with what is left.
    rest.remove_prefix(static_cast<std::size_t>(put));
  }
}

void LpPrinterSink::Finish() {
  if (child_ < 0) return;  // nothing was printed
  // lp sees the end of the job only when this closes; waiting first would leave both sides waiting
  // until the timeout.
  close(input_);
  input_ = -1;
  auto deadline = std::chrono::steady_clock::now() + LpTimeout;
  int status = 0;
  while (true) {
    pid_t done = waitpid(child_, &status, WNOHANG);
    if (done == child_) break;
    if (done < 0 && errno != EINTR) {
      // This value does not count as a normal exit, so the check after the loop reports a failure.
      status = -1;
      break;
    }
    if (std::chrono::steady_clock::now() > deadline) {
      kill(child_, SIGTERM);
      waitpid(child_, nullptr, 0);
      child_ = -1;
      throw ConsoleFailure("Device timeout", std::string(Where) + ": lp did not finish");
    }
    pollfd wait{errors_, POLLIN, 0};
    // Serves as the pause between checks, up to 20 ms, and empties the pipe so that a talkative lp
    // does not block on a full one and miss the deadline.
    if (poll(&wait, 1, 20) > 0) TakeErrors();
  }
  child_ = -1;
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    FailWithLpMessage("lp failed with status " + std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : -1));
  }
  close(errors_);
  errors_ = -1;
}

#include "system/devices/lp_printer.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "model/records/cp437.h"
#include "runtime/console/console_errors.h"
#include "system/print_job/print_child.h"

namespace tarvek {

namespace {

constexpr const char* Where = "Printer";
// How long lp may take to hand a finished job to the print queue, or to
// take the next part of one.
constexpr auto LpTimeout = std::chrono::seconds(60);
// How long lpoptions may take to say what the queue is.
constexpr auto QueryTimeout = std::chrono::seconds(60);
// The longest a call waits for lp by itself; the console waits in between.
constexpr int StepMs = 10;
// Bytes gathered before they are handed to lp, and held for it before the
// console is asked to pause.
constexpr std::size_t BatchBytes = 4096;
constexpr std::size_t HeldLimit = 64 * 1024;

}  // namespace

LpPrinterSink::~LpPrinterSink() { Withdraw(); }

void LpPrinterSink::Reset() {
  EndGroup(lp_);
  EndGroup(query_);
  CloseFd(input_);
  CloseFd(errors_);
  CloseFd(queryOutput_);
  pending_.clear();
  pageEndHeld_ = false;
  heldLineEnds_ = 0;
  inputBroken_ = false;
  inputClosed_ = false;
}

void LpPrinterSink::Withdraw() {
  // lp has not seen the job's end: ended now, it hands nothing to the queue.
  Reset();
}

void LpPrinterSink::Begin() {
  if (lp_ < 0) Start();
}

void LpPrinterSink::Start() {
  Reset();
  // A socket rather than a pipe for lp's input: a write to an lp that has
  // already failed then reports EPIPE instead of raising SIGPIPE.
  int inputPair[2];
  int errorPipe[2];
  if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, inputPair) != 0) FailWithErrno(errno, Where);
  if (pipe2(errorPipe, O_CLOEXEC) != 0) {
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
  int spawned = SpawnInOwnGroup({"lp", "-t", "TARVEK beam heading list"}, actions, lp_);
  posix_spawn_file_actions_destroy(&actions);
  close(inputPair[0]);
  close(errorPipe[1]);
  if (spawned != 0) {
    close(inputPair[1]);
    close(errorPipe[0]);
    if (spawned == ENOENT) {
      throw ConsoleFailure("Device fault", "Printer: no lp command; install the CUPS client (cups-client)");
    }
    FailWithErrno(spawned, Where);
  }
  input_ = inputPair[1];
  errors_ = errorPipe[0];
  fcntl(input_, F_SETFL, O_NONBLOCK);
  fcntl(errors_, F_SETFL, O_NONBLOCK);
  errorText_.clear();
  lastProgress_ = Clock::now();

  // What the queue is, asked while the job is written.
  queryText_.clear();
  queueKind_ = QueueKind::Unknown;
  queryDone_ = true;
  int answer[2];
  if (pipe2(answer, O_CLOEXEC) != 0) return;
  posix_spawn_file_actions_t queryActions;
  posix_spawn_file_actions_init(&queryActions);
  posix_spawn_file_actions_addopen(&queryActions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&queryActions, answer[1], STDOUT_FILENO);
  posix_spawn_file_actions_addopen(&queryActions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  int asked = SpawnInOwnGroup({"lpoptions"}, queryActions, query_);
  posix_spawn_file_actions_destroy(&queryActions);
  close(answer[1]);
  if (asked != 0) {
    close(answer[0]);
    return;
  }
  queryOutput_ = answer[0];
  fcntl(queryOutput_, F_SETFL, O_NONBLOCK);
  queryDone_ = false;
  queryDeadline_ = Clock::now() + QueryTimeout;
}

void LpPrinterSink::Write(std::string_view pcText) {
  if (pcText.empty()) return;
  Begin();
  ReleaseHeldPageEnd();
  pending_ += PcTextToUtf8(pcText, false);
}

void LpPrinterSink::LineEnd() {
  Begin();
  if (pageEndHeld_) ++heldLineEnds_;
  else pending_ += "\r\n";
}

void LpPrinterSink::FormFeed() {
  Begin();
  ReleaseHeldPageEnd();
  pageEndHeld_ = true;
  heldLineEnds_ = 0;
}

// A form feed followed by more of the job is one between pages.
void LpPrinterSink::ReleaseHeldPageEnd() {
  if (!pageEndHeld_) return;
  pending_ += '\f';
  for (int i = 0; i < heldLineEnds_; ++i) pending_ += "\r\n";
  pageEndHeld_ = false;
  heldLineEnds_ = 0;
}

void LpPrinterSink::TakeErrors() { DrainPipe(errors_, errorText_, 4096); }

void LpPrinterSink::TakeQueueAnswer() { DrainPipe(queryOutput_, queryText_, 64 * 1024); }

bool LpPrinterSink::QueueKindKnown() {
  if (queryDone_) return true;
  TakeQueueAnswer();
  int status = 0;
  pid_t done = waitpid(query_, &status, WNOHANG);
  if (done == query_ || (done < 0 && errno != EINTR)) {
    bool answered = done == query_ && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    query_ = -1;
    TakeQueueAnswer();
    CloseFd(queryOutput_);
    queueKind_ = answered ? QueueKindFromOptions(queryText_) : QueueKind::Unknown;
    queryDone_ = true;
  } else if (Clock::now() >= queryDeadline_) {
    // No answer: the job goes as the listing made it.
    EndGroup(query_);
    CloseFd(queryOutput_);
    queueKind_ = QueueKind::Unknown;
    queryDone_ = true;
  }
  return queryDone_;
}

// Waits at most a few milliseconds for lp: for room in its input, its
// words, its end, or the queue's answer.
void LpPrinterSink::WaitAMoment(bool forInput) {
  pollfd fds[3];
  nfds_t count = 0;
  if (forInput && input_ >= 0) fds[count++] = {input_, POLLOUT, 0};
  if (errors_ >= 0) fds[count++] = {errors_, POLLIN, 0};
  if (queryOutput_ >= 0) fds[count++] = {queryOutput_, POLLIN, 0};
  poll(fds, count, StepMs);
  TakeErrors();
  TakeQueueAnswer();
}

void LpPrinterSink::HandOver() {
  if (inputBroken_) {
    CheckBrokenLp();
    return;
  }
  while (!pending_.empty() && input_ >= 0) {
    ssize_t put = send(input_, pending_.data(), pending_.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
    if (put > 0) {
      pending_.erase(0, static_cast<std::size_t>(put));
      lastProgress_ = Clock::now();
      continue;
    }
    if (put < 0 && errno == EINTR) continue;
    if (put < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
    // lp stopped reading before the job's end: its exit will say why.
    CloseFd(input_);
    inputBroken_ = true;
    brokenSince_ = Clock::now();
    CheckBrokenLp();
    return;
  }
  if (!pending_.empty() && Clock::now() - lastProgress_ > LpTimeout) TimeOut("lp took no more of the job");
}

void LpPrinterSink::CheckBrokenLp() {
  TakeErrors();
  int status = 0;
  pid_t done = ReapIfEnded(lp_, status);
  if (done == lp_) {
    lp_ = -1;
    bool clean = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    FailWithLpMessage(clean ? "lp stopped taking the job" : LpEndText(status));
  }
  if (Clock::now() - brokenSince_ > LpTimeout) TimeOut("lp stopped taking the job");
}

bool LpPrinterSink::Send() {
  if (lp_ < 0 || pending_.size() < BatchBytes) return true;
  HandOver();
  if (pending_.size() <= HeldLimit) return true;
  WaitAMoment(true);
  return false;
}

bool LpPrinterSink::Finish() {
  if (lp_ < 0) return true;  // nothing was printed
  if (pageEndHeld_) {
    if (!QueueKindKnown()) {
      WaitAMoment(false);
      return false;
    }
    // On a queue with a driver the last page ends with the job; a raw
    // queue, or one we know nothing of, gets the form feed, and the job ends
    // on it: a line end after it would feed the next sheet.
    if (queueKind_ != QueueKind::WithDriver) pending_ += '\f';
    pageEndHeld_ = false;
    heldLineEnds_ = 0;
  }
  HandOver();
  if (!pending_.empty()) {
    WaitAMoment(true);
    return false;
  }
  if (!inputClosed_) {
    CloseFd(input_);
    inputClosed_ = true;
    finishDeadline_ = Clock::now() + LpTimeout;
  }
  TakeErrors();
  int status = 0;
  pid_t done = ReapIfEnded(lp_, status);
  if (done == 0) {
    if (Clock::now() > finishDeadline_) TimeOut("lp did not finish");
    WaitAMoment(false);
    return false;
  }
  lp_ = -1;
  bool clean = done > 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  if (!clean) FailWithLpMessage(done > 0 ? LpEndText(status) : "lp could not be waited for");
  TakeErrors();
  Reset();
  return true;
}

void LpPrinterSink::TimeOut(const std::string& what) {
  Reset();
  throw ConsoleFailure("Device timeout", std::string(Where) + ": " + what);
}

void LpPrinterSink::FailWithLpMessage(const std::string& fallback) {
  TakeErrors();
  std::string first = FirstLine(errorText_);
  Reset();
  throw ConsoleFailure("Device fault", std::string(Where) + ": " + (first.empty() ? fallback : first));
}

}  // namespace tarvek

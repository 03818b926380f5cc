/*
 * Runs a private CUPS scheduler on a loopback port with its files under one directory, and points
 * this process's environment at it so that lpadmin, lpstat and lp talk to it. The constructor
 * saves the environment before Start changes it, and the destructor stops the scheduler and puts
 * the environment back. Start leaves its result in unavailable_, where an empty text means that
 * the scheduler answered. Beside it stand a page counter for PostScript files and a socket
 * printer, whose own thread collects the bytes sent to it under a mutex.
 */
#include "tests/support/private_cups.h"

#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <grp.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>

#include "tests/support/run_command.h"

extern char** environ;

namespace tarvek {

namespace fs = std::filesystem;

namespace {

// The environment the scheduler's clients read: where the server is, where
// their own configuration lies (client.conf, lpoptions), and the user's
// choices of destination, which would lead them elsewhere.
const char* const ClientVariables[] = {"CUPS_SERVER", "CUPS_SERVERROOT", "HOME", "LPDEST", "PRINTER"};

std::string FindCupsd() {
  for (const char* candidate : {"/usr/sbin/cupsd", "/sbin/cupsd", "/usr/local/sbin/cupsd"}) {
    if (access(candidate, X_OK) == 0) return candidate;
  }
  return "";
}

// A local TCP port that nothing listens on just now.
int FreePort() {
  int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return 0;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the kernel choose a free port, which getsockname then reads back; a failure on the
  // way returns 0.
  address.sin_port = 0;
  socklen_t length = sizeof address;
  int port = 0;
  if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
      getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
    port = ntohs(address.sin_port);
  }
  // Closed so that cupsd can bind the port itself. Each Start asks for a new one, in case another
  // process takes this one in between.
  close(fd);
  return port;
}

void WriteText(const fs::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
}

// When the scheduler runs as root it runs its filters and backends as the
// user lp: that user must reach the spool and write the output.
void GiveToLpGroup(const fs::path& path, fs::perms mode) {
  std::error_code ignored;
  fs::permissions(path, mode, ignored);
  // Without root the filters run as this same user, who owns the path already, so the mode alone
  // is enough.
  if (geteuid() != 0) return;
  if (const group* lp = getgrnam("lp")) {
    if (chown(path.c_str(), 0, lp->gr_gid) != 0) return;
  }
}

// Keeps the end of a log, where the last messages are: with most 4, "abcdefgh" becomes "...efgh",
// so the result can be three characters longer than most.
std::string Tail(const std::string& text, std::size_t most) {
  return text.size() <= most ? text : "..." + text.substr(text.size() - most);
}

}  // namespace

std::string RunTool(const std::vector<std::string>& arguments, int& status) {
  return RunCommand(arguments, CommandOutput::Printed, &status);
}

// Converts to PDF and reads the count from pdfinfo. Returns -1 with failure filled in when a step
// fails, and leaves failure untouched otherwise. The PDF stays beside the input, "job.ps" giving
// "job.ps.pdf".
int PostScriptPages(const fs::path& file, std::string& failure) {
  fs::path pdf = file;
  pdf += ".pdf";
  int status = -1;
  std::string said = RunTool({"ps2pdf", file.string(), pdf.string()}, status);
  if (status != 0) {
    failure = "ps2pdf failed: " + said;
    return -1;
  }
  std::string info = RunTool({"pdfinfo", pdf.string()}, status);
  if (status != 0) {
    failure = "pdfinfo failed: " + info;
    return -1;
  }
  std::istringstream lines(info);
  for (std::string line; std::getline(lines, line);) {
    // Searching backwards from position 0 matches only at the start of the line. The number begins
    // after the six characters of "Pages:", and atoi skips the blanks before it.
    if (line.rfind("Pages:", 0) == 0) return std::atoi(line.c_str() + 6);
  }
  failure = "pdfinfo named no pages: " + info;
  return -1;
}

PrivateCups::PrivateCups() {
  for (const char* name : ClientVariables) {
    const char* value = std::getenv(name);
    // An unset variable is kept as nullopt, apart from one set to "", so that the destructor can
    // unset it again.
    savedEnvironment_[name] = value ? std::optional<std::string>(value) : std::nullopt;
  }
  // Stop also follows the last failed attempt, so no scheduler is left running, while unavailable_
  // keeps that attempt's message.
  for (int attempt = 0; attempt < 3; ++attempt) {
    Start();
    if (unavailable_.empty()) return;
    Stop();
  }
}

PrivateCups::~PrivateCups() {
  Stop();
  for (const auto& [name, value] : savedEnvironment_) {
    if (value) setenv(name.c_str(), value->c_str(), 1);
    else unsetenv(name.c_str());
  }
}

void PrivateCups::Start() {
  unavailable_.clear();
  std::string cupsd = FindCupsd();
  if (cupsd.empty()) {
    unavailable_ = "cupsd is not installed (Debian package cups)";
    return;
  }
  port_ = FreePort();
  if (port_ == 0) {
    unavailable_ = "no free local port for cupsd";
    return;
  }
  const fs::path& root = directory_.Path();
  std::error_code ignored;
  // The user lp must be able to pass through the root directory to reach the spool and the output
  // below it.
  fs::permissions(root, fs::perms(0755), ignored);
  for (const char* sub : {"spool", "spool/tmp", "cache", "state", "log", "out"}) fs::create_directories(root / sub);
  GiveToLpGroup(root / "spool", fs::perms(0770));
  GiveToLpGroup(root / "spool/tmp", fs::perms(01777));
  GiveToLpGroup(root / "cache", fs::perms(0770));
  GiveToLpGroup(root / "out", fs::perms(01777));

  // Jobs that fail are aborted rather than stopping their queue, so WaitUntilIdle can still see it
  // empty. No log rotation keeps the whole error log in the one file that ErrorLog reads, and no
  // authentication lets lpadmin run without a password prompt.
  WriteText(root / "cupsd.conf",
            "LogLevel info\n"
            "MaxLogSize 0\n"
            "Listen 127.0.0.1:" +
                std::to_string(port_) +
                "\n"
                "Browsing No\n"
                "WebInterface No\n"
                "DefaultAuthType None\n"
                "ErrorPolicy abort-job\n"
                "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                "<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n</Policy>\n");
  // Spool, state, cache and logs all lie under root, apart from those of a scheduler the machine
  // may run. FileDevice allows queues whose device is a file, such as one in "out".
  WriteText(root / "cups-files.conf", "ServerRoot " + root.string() +
                                          "\n"
                                          "RequestRoot " +
                                          (root / "spool").string() +
                                          "\n"
                                          "TempDir " +
                                          (root / "spool/tmp").string() +
                                          "\n"
                                          "CacheDir " +
                                          (root / "cache").string() +
                                          "\n"
                                          "StateDir " +
                                          (root / "state").string() +
                                          "\n"
                                          "ErrorLog " +
                                          (root / "log/error_log").string() +
                                          "\n"
                                          "AccessLog " +
                                          (root / "log/access_log").string() +
                                          "\n"
                                          "PageLog " +
                                          (root / "log/page_log").string() +
                                          "\n"
                                          "Printcap " +
                                          (root / "printcap").string() +
                                          "\n"
                                          "FileDevice Yes\n");

  // Set before the fork and before the lpstat calls below, since child processes take their
  // environment from here.
  setenv("CUPS_SERVER", ("127.0.0.1:" + std::to_string(port_)).c_str(), 1);
  setenv("CUPS_SERVERROOT", root.c_str(), 1);
  setenv("HOME", root.c_str(), 1);
  unsetenv("LPDEST");
  unsetenv("PRINTER");

  // The paths and argv are made before the fork, so that the child makes only plain system calls
  // before exec: another thread, such as a SocketPrinter's, may hold a lock at the moment of the
  // fork.
  std::string conf = (root / "cupsd.conf").string();
  std::string files = (root / "cups-files.conf").string();
  std::string out = (root / "log/cupsd.out").string();
  std::vector<std::string> arguments = {cupsd, "-f", "-c", conf, "-s", files};
  std::vector<char*> argv;
  for (std::string& a : arguments) argv.push_back(a.data());
  argv.push_back(nullptr);
  // Forked rather than spawned, for what only the child can ask for: to be
  // ended when the test ends, however it ends (a test killed half-way
  // leaves no scheduler behind), and a process group of its own, so that
  // its filters end with it.
  pid_t parent = getpid();
  cupsd_ = fork();
  if (cupsd_ == 0) {
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    // A parent that died before the prctl call would never cause the signal; the changed parent id
    // shows it.
    if (getppid() != parent) _exit(127);
    setpgid(0, 0);
    int in = open("/dev/null", O_RDONLY);
    int log = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (in < 0 || log < 0) _exit(127);
    dup2(in, STDIN_FILENO);
    dup2(log, STDOUT_FILENO);
    dup2(log, STDERR_FILENO);
    // The signal mask outlives exec, so a SIGTERM blocked in the test would stay blocked in cupsd
    // and Stop would have to wait out its limit.
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  if (cupsd_ < 0) {
    unavailable_ = "cupsd could not be started: " + std::string(std::strerror(errno));
    cupsd_ = -1;
    return;
  }
  // Parent and child both set the group, so it exists whichever of them runs first and Stop can
  // signal it by -cupsd_. The call merely fails if the child has already reached exec.
  setpgid(cupsd_, cupsd_);

  auto end = std::chrono::steady_clock::now() + std::chrono::seconds(15);
  while (std::chrono::steady_clock::now() < end) {
    int wstatus = 0;
    if (waitpid(cupsd_, &wstatus, WNOHANG) == cupsd_) {
      // The child has been reaped and its id may be used again, so Stop must not signal it.
      cupsd_ = -1;
      unavailable_ = "cupsd ended at once: " + Tail(ReadWholeFile(root / "log/cupsd.out") + ErrorLog(), 2000);
      return;
    }
    int status = -1;
    std::string said = RunTool({"lpstat", "-r"}, status);
    // The text is checked as well as the status; "scheduler is not running" does not contain the
    // words sought.
    if (status == 0 && said.find("scheduler is running") != std::string::npos) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  unavailable_ = "cupsd did not answer within 15 s: " + Tail(ErrorLog(), 2000);
}

void PrivateCups::Stop() {
  // Needed because the id is negated below: 0 would signal the test's own process group, and -1
  // would become process 1.
  if (cupsd_ <= 0) return;
  kill(-cupsd_, SIGTERM);
  auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  int wstatus = 0;
  // waitpid gives 0 while the scheduler still runs. After 5 seconds SIGKILL takes the place of
  // SIGTERM, and the blocking wait then reaps it.
  while (waitpid(cupsd_, &wstatus, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() >= end) {
      kill(-cupsd_, SIGKILL);
      waitpid(cupsd_, &wstatus, 0);
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  // Filters still running end with their scheduler.
  kill(-cupsd_, SIGKILL);
  cupsd_ = -1;
}

bool PrivateCups::AddQueue(const std::string& name, const std::string& ppd, const std::string& device,
                           std::string& failure) {
  // After -p, the -E enables the queue and lets it accept jobs; placed before it, the same option
  // would ask for encryption.
  std::vector<std::string> command = {"lpadmin", "-p", name, "-E", "-v", device};
  if (ppd.empty()) {
    // A raw queue hands the job's bytes to the device unfiltered; with a PPD they go through the
    // filters it calls for.
    command.insert(command.end(), {"-m", "raw"});
  } else {
    command.insert(command.end(), {"-P", ppd});
  }
  int status = -1;
  std::string said = RunTool(command, status);
  if (status != 0) failure = "lpadmin failed: " + said;
  return status == 0;
}

// The default serves jobs that name no destination; Start has unset LPDEST and PRINTER, which
// would override it.
bool PrivateCups::SetDefault(const std::string& name, std::string& failure) {
  int status = -1;
  std::string said = RunTool({"lpadmin", "-d", name}, status);
  if (status != 0) failure = "lpadmin -d failed: " + said;
  return status == 0;
}

bool PrivateCups::WaitUntilIdle(std::chrono::seconds timeout) {
  auto end = std::chrono::steady_clock::now() + timeout;
  while (std::chrono::steady_clock::now() < end) {
    int status = -1;
    std::string jobs = RunTool({"lpstat", "-o"}, status);
    // An lpstat that fails does not count as idle, even when it prints nothing. A timeout of zero
    // returns false without asking.
    if (status == 0 && jobs.empty()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return false;
}

std::string PrivateCups::ErrorLog() const { return ReadWholeFile(directory_.Path() / "log/error_log"); }

SocketPrinter::SocketPrinter() {
  listening_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (listening_ < 0) return;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  if (bind(listening_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(listening_, 4) != 0 ||
      getsockname(listening_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    close(listening_);
    listening_ = -1;
    return;
  }
  port_ = ntohs(address.sin_port);
  // Started last, because Serve reads listening_ without a lock; the descriptor then stays
  // unchanged until the thread has been joined.
  server_ = std::thread([this] { Serve(); });
}

SocketPrinter::~SocketPrinter() {
  // The order matters: Serve sees the flag after at most about one 100 ms poll, and the socket is
  // closed only once the thread no longer uses it. After a failed constructor there is no thread
  // to join.
  stop_ = true;
  if (server_.joinable()) server_.join();
  if (listening_ >= 0) close(listening_);
}

std::string SocketPrinter::Uri() const { return port_ == 0 ? "" : "socket://127.0.0.1:" + std::to_string(port_); }

// Returns a copy taken under the lock, so a test may call it while a job is still arriving and get
// the part received so far.
std::string SocketPrinter::Received() {
  std::lock_guard<std::mutex> lock(mutex_);
  return received_;
}

// Takes one connection at a time while others wait in the listen queue. The bytes of successive
// connections are joined in received_ with nothing between them.
void SocketPrinter::Serve() {
  while (!stop_) {
    pollfd wait{listening_, POLLIN, 0};
    if (poll(&wait, 1, 100) <= 0) continue;
    int connection = accept4(listening_, nullptr, nullptr, SOCK_CLOEXEC);
    if (connection < 0) continue;
    char buffer[4096];
    while (!stop_) {
      pollfd data{connection, POLLIN, 0};
      if (poll(&data, 1, 100) <= 0) continue;
      ssize_t got = read(connection, buffer, sizeof buffer);
      if (got < 0 && errno == EINTR) continue;
      // Zero is the sender's end of the job; an error also ends the connection, and what arrived
      // before it is kept.
      if (got <= 0) break;
      std::lock_guard<std::mutex> lock(mutex_);
      received_.append(buffer, static_cast<std::size_t>(got));
    }
    // Closed only once the bytes are kept: the job counts as printed then.
    close(connection);
  }
}

}  // namespace tarvek

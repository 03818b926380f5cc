/*
 * Runs a scenario in a forked child and brings its result back through a pipe as one string. In
 * the child, the limits are applied first, then the scenario runs, then the outcome, screen and
 * readable files are packed into a message. The parent reads that message to its end, reaps the
 * child, and unpacks it by its leading letter.
 */
#include "tests/robust/child_run.h"

#include <fcntl.h>
#include <grp.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "runtime/console/console.h"

namespace tarvek {

namespace {

// A pipe may take fewer bytes than offered, so this goes on from where the last write stopped; a
// failed write ends it silently.
void WriteAll(int fd, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t put = write(fd, bytes.data() + done, bytes.size() - done);
    if (put <= 0) return;
    done += static_cast<std::size_t>(put);
  }
}

std::string ReadAll(int fd) {
  std::string out;
  char buffer[4096];
  ssize_t got;
  while ((got = read(fd, buffer, sizeof buffer)) > 0) out.append(buffer, static_cast<std::size_t>(got));
  return out;
}

namespace fs = std::filesystem;

constexpr const char* FillerName = "FILLER";

std::string FileText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Puts the working directory on a 16 KiB tmpfs with its files and fills it.
std::string MoveToFullDisk() {
  fs::path here = fs::current_path();
  struct Saved {
    std::string Name, Bytes;
    fs::perms Mode;
  };
  // The files are read into memory before the mount, because the tmpfs hides the directory's own
  // contents.
  std::vector<Saved> files;
  for (const fs::directory_entry& entry : fs::directory_iterator(here)) {
    if (entry.is_regular_file()) {
      files.push_back({entry.path().filename().string(), FileText(entry.path()), entry.status().permissions()});
    }
  }
  if (unshare(CLONE_NEWNS) != 0) return std::string("no mount namespace of its own: ") + std::strerror(errno);
  // Making every mount private first keeps the tmpfs from spreading to the parent's namespace.
  if (mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
      mount("tmpfs", here.c_str(), "tmpfs", 0, "size=16k,mode=0755") != 0) {
    return std::string("cannot mount a small disk: ") + std::strerror(errno);
  }
  // The process still stands in the directory underneath the mount; entering the path again leads
  // onto the tmpfs.
  if (chdir(here.c_str()) != 0) return "cannot enter the small disk";
  for (const Saved& file : files) {
    {
      std::ofstream out(file.Name, std::ios::binary);
      out << file.Bytes;
    }
    fs::permissions(file.Name, file.Mode);
  }
  int filler = open(FillerName, O_WRONLY | O_CREAT | O_TRUNC, 0644);
  char block[512] = {};
  while (write(filler, block, sizeof block) > 0) {
  }
  // Single bytes take up whatever room was too small for a whole block.
  while (write(filler, block, 1) > 0) {
  }
  close(filler);
  return "";
}

// In the child: what went wrong setting the limits up, or "" when they are in force.
std::string ApplyLimits(const ChildLimits& limits) {
  // The disk comes before the change of user, since unsharing and mounting need privileges that
  // nobody lacks.
  if (limits.FullDisk) {
    std::string problem = MoveToFullDisk();
    if (!problem.empty()) return problem;
  }
  if (limits.AsNobody && geteuid() == 0) {
    // The groups and gid go first: after setuid the process may no longer change them.
    if (setgroups(0, nullptr) != 0 || setgid(NobodyId) != 0 || setuid(NobodyId) != 0) {
      return std::string("cannot become the user nobody: ") + std::strerror(errno);
    }
    if (getuid() != NobodyId || geteuid() != NobodyId) return "the user is still not nobody";
  }
  if (limits.FileSizeLimit >= 0) {
    // With the signal ignored, a write beyond the limit fails with EFBIG instead of killing the
    // child. The limit covers files, not the pipe, so the message still gets through.
    signal(SIGXFSZ, SIG_IGN);
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = static_cast<rlim_t>(limits.FileSizeLimit);
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return std::string("cannot limit the file size: ") + std::strerror(errno);
  }
  return "";
}

// Message format: "S reason", "E what", or "R status signal\n", 25 rows of 80
// bytes, then each file as "name\nlength\n" and its bytes.
[[noreturn]] void Child(int fd, const ChildLimits& limits, const std::function<ProgramOutcome()>& scenario) {
  std::string problem = ApplyLimits(limits);
  if (!problem.empty()) {
    WriteAll(fd, "S " + problem);
    // _exit skips the exit handlers and stdio buffers inherited from the parent.
    _exit(0);
  }
  try {
    ProgramOutcome outcome = scenario();
    std::string message = "R " + std::to_string(outcome.Status) + " " + std::to_string(outcome.Signal) + "\n";
    for (int row = 1; row <= ScreenRows; ++row) message += RowText(ConsoleScreen(), row);
    for (const fs::directory_entry& entry : fs::directory_iterator(fs::current_path())) {
      std::string name = entry.path().filename().string();
      if (!entry.is_regular_file() || name == FillerName || access(name.c_str(), R_OK) != 0) continue;
      std::string bytes = FileText(entry.path());
      message += name + "\n" + std::to_string(bytes.size()) + "\n" + bytes;
    }
    // Sent only when complete, so an exception while listing files yields an "E" message alone.
    WriteAll(fd, message);
  } catch (const std::exception& failure) {
    WriteAll(fd, std::string("E ") + failure.what());
  } catch (...) {
    WriteAll(fd, "E an exception that is no std::exception");
  }
  _exit(0);
}

}  // namespace

std::string ChildRun::RowStartingWith(const std::string& text) const {
  for (const std::string& row : Rows) {
    if (row.starts_with(text)) return row;
  }
  return "";
}

std::string ChildRun::Screen() const {
  std::string out;
  for (std::size_t i = 0; i < Rows.size(); ++i) out += std::to_string(i + 1) + "|" + Rows[i] + "|\n";
  return out + Error + Skipped;
}

ChildRun RunInChild(const ChildLimits& limits, const std::function<ProgramOutcome()>& scenario) {
  ChildRun run;
  int fds[2];
  if (pipe(fds) != 0) {
    run.Error = "no pipe";
    return run;
  }
  // Output still buffered at the fork would be copied into the child and could appear twice.
  std::fflush(nullptr);
  pid_t pid = fork();
  if (pid < 0) {
    run.Error = "no fork";
    return run;
  }
  if (pid == 0) {
    close(fds[0]);
    Child(fds[1], limits, scenario);
  }
  // While the parent holds a write end open, its read would never see end of file.
  close(fds[1]);
  // Reading comes before waiting: a child whose message overfills the pipe blocks until it is
  // read, and waiting first would deadlock.
  std::string message = ReadAll(fds[0]);
  close(fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  // A death by signal overrides whatever part of a message arrived.
  if (WIFSIGNALED(status)) {
    run.Error = "the child was ended by signal " + std::to_string(WTERMSIG(status));
    return run;
  }
  if (message.starts_with("S ")) {
    run.Skipped = message.substr(2);
  } else if (message.starts_with("E ")) {
    run.Error = message.substr(2);
  } else if (message.starts_with("R ")) {
    std::size_t newline = message.find('\n');
    std::istringstream(message.substr(2, newline - 2)) >> run.Status >> run.Signal;
    // For "R 0 0\n" the newline is at 5, so "0 0" is parsed and the rows start at 6; 25 rows of 80
    // end at 2006.
    std::size_t at = newline + 1;
    for (int row = 0; row < ScreenRows; ++row, at += ScreenColumns)
      run.Rows.push_back(message.substr(at, ScreenColumns));
    while (at < message.size()) {
      std::size_t nameEnd = message.find('\n', at);
      std::size_t lengthEnd = message.find('\n', nameEnd + 1);
      // With "A\n3\nxyz" at 2006, nameEnd is 2007 and lengthEnd 2009; three bytes are taken from
      // 2010 and the next file starts at 2013. The length lets contents hold newlines.
      std::size_t length = std::stoul(message.substr(nameEnd + 1, lengthEnd - nameEnd - 1));
      run.Files[message.substr(at, nameEnd - at)] = message.substr(lengthEnd + 1, length);
      at = lengthEnd + 1 + length;
    }
  } else {
    run.Error = "the child said nothing (exit status " + std::to_string(WEXITSTATUS(status)) + ")";
  }
  return run;
}

}  // namespace tarvek

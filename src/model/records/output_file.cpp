#include "model/records/output_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include "model/typed/plain_text.h"

namespace tarvek {

namespace fs = std::filesystem;

namespace {

// As many links as the system itself follows in one name before it gives up (ELOOP).
constexpr int MostLinksFollowed = 40;

// The file system of /proc, whose fd directories hold a link for each open descriptor.
constexpr long ProcFileSystem = 0x9fa0;

FileIdentity IdentityOf(const struct stat& info) {
  return {static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino)};
}

// A path as a message names it: printable, on one line.
std::string Shown(const fs::path& path) { return PrintableLine(path.native(), QuotedPathWidth); }

std::string Failure(const std::string& what, int error) { return "cannot write " + what + ": " + std::strerror(error); }

// Where the symbolic links at the end of a path lead: the name the file itself has, or
// would have once created; the reason when the links cannot be read.
struct LinkEnd {
  fs::path Path;
  bool ThroughLink = false;
  fs::path FirstTarget;  // the first link's own text, which the messages name
  std::optional<int> Error;
};

LinkEnd FollowLinks(const fs::path& path) {
  LinkEnd end;
  end.Path = path;
  for (int hops = 0; hops <= MostLinksFollowed; ++hops) {
    struct stat info {};
    if (::lstat(end.Path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return end;
    std::error_code error;
    fs::path target = fs::read_symlink(end.Path, error);
    if (error) {
      end.Error = error.value();
      return end;
    }
    if (!end.ThroughLink) end.FirstTarget = target;
    // A relative link is read from the link's own directory.
    end.Path = target.is_absolute() ? target : end.Path.parent_path() / target;
    end.ThroughLink = true;
  }
  end.Error = ELOOP;
  return end;
}

// Writes every byte to the descriptor, going on after short writes and interruptions.
bool WriteAll(int fd, std::span<const std::uint8_t> bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t wrote = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (wrote < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<std::size_t>(wrote);
  }
  return true;
}

// WriteAll into a pipe or a device whose reader may have gone (| head -c 10):
// SIGPIPE is held back meanwhile, so that the write fails with EPIPE and the
// program says so, instead of ending without a word. A SIGPIPE this write
// raised is taken out again; the signal mask is restored.
bool WriteAllHoldingSigpipe(int fd, std::span<const std::uint8_t> bytes) {
  sigset_t pipeOnly;
  sigemptyset(&pipeOnly);
  sigaddset(&pipeOnly, SIGPIPE);
  sigset_t previous;
  if (::pthread_sigmask(SIG_BLOCK, &pipeOnly, &previous) != 0) return WriteAll(fd, bytes);
  sigset_t pending;
  sigemptyset(&pending);
  bool pendingBefore = ::sigpending(&pending) == 0 && sigismember(&pending, SIGPIPE) == 1;
  bool written = WriteAll(fd, bytes);
  int writeErrno = errno;
  if (!written && writeErrno == EPIPE && !pendingBefore) {
    const timespec noWait{};
    while (::sigtimedwait(&pipeOnly, nullptr, &noWait) < 0 && errno == EINTR) {
    }
  }
  ::pthread_sigmask(SIG_SETMASK, &previous, nullptr);
  errno = writeErrno;
  return written;
}

// Whether the directory is one of /proc's descriptor directories (/dev/fd,
// /proc/self/fd): a name missing there is a descriptor that is not open.
bool IsDescriptorDirectory(const fs::path& directory) {
  struct statfs info {};
  return ::statfs(directory.empty() ? "." : directory.c_str(), &info) == 0 &&
         static_cast<long>(info.f_type) == ProcFileSystem && directory.filename() == "fd";
}

// Writes the bytes to a temporary file beside the target, then renames it over the target,
// so the target is either untouched or complete. An old file's permission bits stay, and
// its owner and group where the system lets this user give them.
std::optional<std::string> ReplaceFile(const fs::path& path, std::span<const std::uint8_t> bytes,
                                       const struct stat* old) {
  // The temporary file must be in the target's directory for the rename to replace it in one step.
  fs::path directory = path.parent_path();
  // Its name is the target's, hidden and cut so that a target whose name is
  // as long as a name may be still gets one.
  std::string hidden(1, '.');
  hidden += path.filename().string().substr(0, 240);
  hidden += ".XXXXXX";
  std::string pattern = (directory / hidden).string();
  int fd = ::mkstemp(pattern.data());
  if (fd < 0) return "cannot create a temporary file beside " + Shown(path) + ": " + std::strerror(errno);
  if (old) {
    // The owner before the mode, since a change of owner may clear mode bits. An ordinary
    // user may not give a file away: the new file is then theirs, in the old one's group
    // where they belong to it, as a copy they make would be.
    [[maybe_unused]] bool ownerKept =
        ::fchown(fd, old->st_uid, old->st_gid) == 0 || ::fchown(fd, static_cast<uid_t>(-1), old->st_gid) == 0;
  }
  // mkstemp makes the file private; a new file gets the usual permissions of a data file.
  ::fchmod(fd, old ? (old->st_mode & 0777) : 0644);
  bool written = WriteAll(fd, bytes) && ::fsync(fd) == 0;
  int writeErrno = errno;
  bool closed = ::close(fd) == 0;
  if (!written || !closed) {
    int error = written ? errno : writeErrno;
    ::unlink(pattern.c_str());
    return "cannot write " + Shown(path) + ": " + std::strerror(error);
  }
  if (std::rename(pattern.c_str(), path.c_str()) != 0) {
    int renameErrno = errno;
    ::unlink(pattern.c_str());
    return "cannot replace " + Shown(path) + ": " + std::strerror(renameErrno);
  }
  // The rename itself lasts a power cut only once the directory is on disk.
  int directoryFd = ::open(directory.empty() ? "." : directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (directoryFd >= 0) {
    ::fsync(directoryFd);
    ::close(directoryFd);
  }
  return std::nullopt;
}

// Writes the bytes into a FIFO or a character device, as a copy into one does: opened
// for writing (a FIFO waits for its reader), never created, truncated or replaced.
std::optional<std::string> WriteInto(const fs::path& path, const std::string& shown,
                                     std::span<const std::uint8_t> bytes) {
  int fd = ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return Failure(shown, errno);
  // What was opened must still be what was looked at: a plain file put there meanwhile
  // would be written over in place, so it is left alone.
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !(S_ISFIFO(info.st_mode) || S_ISCHR(info.st_mode))) {
    ::close(fd);
    return "cannot write " + shown + ": it changed while it was being opened";
  }
  bool written = WriteAllHoldingSigpipe(fd, bytes);
  int writeErrno = errno;
  bool closed = ::close(fd) == 0;
  if (!written || !closed) return Failure(shown, written ? errno : writeErrno);
  return std::nullopt;
}

// What a kind of file that cannot take the output is, for the refusal.
const char* KindNotWritten(mode_t mode) {
  if (S_ISDIR(mode)) return "a directory";
  if (S_ISSOCK(mode)) return "a socket";
  if (S_ISBLK(mode)) return "a block device";
  return "no file that can be written";
}

}  // namespace

std::optional<FileIdentity> InputIdentity(const fs::path& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return std::nullopt;
  return IdentityOf(info);
}

std::optional<FileIdentity> InputIdentity(int descriptor) {
  struct stat info {};
  if (::fstat(descriptor, &info) != 0) return std::nullopt;
  return IdentityOf(info);
}

namespace {

// How the output at a path is to be written, or why it may not be.
enum class OutputWay { Refused, Create, Replace, Into };

struct OutputPlan {
  OutputWay Way = OutputWay::Refused;
  std::string Refusal;
  fs::path Target;  // the path written: the link's end for Create and Replace
  std::string Shown;
  struct stat Info {};
};

// Every check made before a byte is written, the same for a write and for a
// look ahead (a run that prints first asks before it prints).
OutputPlan PlanOutput(const fs::path& path, std::optional<FileIdentity> input) {
  OutputPlan plan;
  auto refuse = [&plan](std::string reason) {
    plan.Way = OutputWay::Refused;
    plan.Refusal = std::move(reason);
    return plan;
  };
  // The shell says "No such file or directory" to an empty name; the reason here says what it is.
  if (path.empty()) return refuse("cannot write the output: its file name is empty");
  LinkEnd end = FollowLinks(path);
  plan.Shown = Shown(path);
  if (end.ThroughLink) plan.Shown += " (a symbolic link to " + Shown(end.FirstTarget) + ")";
  const std::string& shown = plan.Shown;
  if (end.Error) return refuse(Failure(shown, *end.Error));

  struct stat& info = plan.Info;
  if (::stat(path.c_str(), &info) != 0) {
    if (errno != ENOENT) return refuse(Failure(shown, errno));
    // Nothing there yet. A dangling link's target is made where its directory exists;
    // without one the reason names the link, not a temporary file.
    if (end.ThroughLink) {
      fs::path directory = end.Path.parent_path();
      // /dev/stdout with standard output closed (>&-) leads to no descriptor.
      if (IsDescriptorDirectory(directory))
        return refuse("cannot write " + shown + ": it leads to a descriptor that is not open");
      struct stat directoryInfo {};
      if (::stat(directory.empty() ? "." : directory.c_str(), &directoryInfo) != 0 || !S_ISDIR(directoryInfo.st_mode)) {
        return refuse("cannot write " + shown + ": the directory it leads to does not exist");
      }
    }
    plan.Way = OutputWay::Create;
    plan.Target = end.Path;
    return plan;
  }
  if (input && IdentityOf(info) == *input) return refuse("cannot write " + shown + ": it is the input file");
  if (S_ISFIFO(info.st_mode) || S_ISCHR(info.st_mode)) {
    plan.Way = OutputWay::Into;
    plan.Target = path;
    return plan;
  }
  if (!S_ISREG(info.st_mode)) return refuse("cannot write " + shown + ": it is " + KindNotWritten(info.st_mode));

  // A plain file is replaced under its own name. A link whose text names no path
  // (the descriptor links of /proc, such as /dev/stdout on a deleted file) gives no
  // name that the rename could replace.
  struct stat there {};
  if (::lstat(end.Path.c_str(), &there) != 0 || !S_ISREG(there.st_mode) || IdentityOf(there) != IdentityOf(info)) {
    return refuse("cannot write " + shown + ": the file it leads to has no name to replace");
  }
  // The rename asks only the directory's leave: a file its owner made read-only
  // is refused as the shell and cp refuse it, in the same words, and kept.
  if (::faccessat(AT_FDCWD, end.Path.c_str(), W_OK, AT_EACCESS) != 0 && errno != ENOENT) {
    return refuse(shown + ": " + std::strerror(errno));
  }
  plan.Way = OutputWay::Replace;
  plan.Target = end.Path;
  return plan;
}

}  // namespace

std::optional<std::string> OutputFileRefusal(const fs::path& path, std::optional<FileIdentity> input) {
  OutputPlan plan = PlanOutput(path, input);
  if (plan.Way == OutputWay::Refused) return plan.Refusal;
  return std::nullopt;
}

std::optional<std::string> WriteOutputFile(const fs::path& path, std::span<const std::uint8_t> bytes,
                                           std::optional<FileIdentity> input) {
  OutputPlan plan = PlanOutput(path, input);
  switch (plan.Way) {
    case OutputWay::Refused: return plan.Refusal;
    case OutputWay::Create: return ReplaceFile(plan.Target, bytes, nullptr);
    case OutputWay::Into: return WriteInto(plan.Target, plan.Shown, bytes);
    case OutputWay::Replace: return ReplaceFile(plan.Target, bytes, &plan.Info);
  }
  return plan.Refusal;
}

}  // namespace tarvek

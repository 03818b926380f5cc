#include "model/records/output_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include "model/typed/plain_text.h"

namespace tarvek {

namespace fs = std::filesystem;

namespace {

// As many links as the system itself follows in one name before it gives up (ELOOP).
constexpr int MostLinksFollowed = 40;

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
  bool written = WriteAll(fd, bytes);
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

std::optional<std::string> WriteOutputFile(const fs::path& path, std::span<const std::uint8_t> bytes,
                                           std::optional<FileIdentity> input) {
  LinkEnd end = FollowLinks(path);
  std::string shown = Shown(path);
  if (end.ThroughLink) shown += " (a symbolic link to " + Shown(end.Path) + ")";
  if (end.Error) return Failure(shown, *end.Error);

  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) {
    if (errno != ENOENT) return Failure(shown, errno);
    // Nothing there yet. A dangling link's target is made where its directory exists;
    // without one the reason names the link, not a temporary file.
    if (end.ThroughLink) {
      fs::path directory = end.Path.parent_path();
      struct stat directoryInfo {};
      if (::stat(directory.empty() ? "." : directory.c_str(), &directoryInfo) != 0 || !S_ISDIR(directoryInfo.st_mode)) {
        return "cannot write " + shown + ": the directory it leads to does not exist";
      }
    }
    return ReplaceFile(end.Path, bytes, nullptr);
  }
  if (input && IdentityOf(info) == *input) return "cannot write " + shown + ": it is the input file";
  if (S_ISFIFO(info.st_mode) || S_ISCHR(info.st_mode)) return WriteInto(path, shown, bytes);
  if (!S_ISREG(info.st_mode)) return "cannot write " + shown + ": it is " + KindNotWritten(info.st_mode);

  // A plain file is replaced under its own name. A link whose text names no path
  // (the descriptor links of /proc, such as /dev/stdout on a deleted file) gives no
  // name that the rename could replace.
  struct stat there {};
  if (::lstat(end.Path.c_str(), &there) != 0 || !S_ISREG(there.st_mode) || IdentityOf(there) != IdentityOf(info)) {
    return "cannot write " + shown + ": the file it leads to has no name to replace";
  }
  return ReplaceFile(end.Path, bytes, &info);
}

}  // namespace tarvek

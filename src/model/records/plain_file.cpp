/*
 * Locates data files and reads them through POSIX calls. Opening and checking for a regular file
 * happen in one function, which the reader here builds on. Failures travel as errno values, with 0
 * for success, until they are turned into words.
 */
#include "model/records/plain_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>

namespace tarvek {

namespace {

bool Exists(const std::filesystem::path& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0;
}

}  // namespace

int OpenPlainFile(const std::filesystem::path& path, int& descriptor, std::int64_t& size) {
  // Opened without waiting: a FIFO put there is refused below, not waited on.
  int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return errno;
  struct stat info {};
  int error = 0;
  // The type is taken from the open descriptor, not the path, so the file checked is the file read
  // even if the name changes hands meanwhile.
  if (::fstat(fd, &info) != 0) {
    error = errno;
  } else if (S_ISDIR(info.st_mode)) {
    error = EISDIR;
  } else if (!S_ISREG(info.st_mode)) {
    error = EINVAL;
  }
  if (error != 0) {
    ::close(fd);
    return error;
  }
  // The outputs are set only on success, so a caller that starts with -1 can tell that nothing
  // needs closing.
  descriptor = fd;
  size = static_cast<std::int64_t>(info.st_size);
  return 0;
}

int ReadFileStart(const std::filesystem::path& path, std::size_t maxBytes, std::vector<std::uint8_t>& bytes) {
  bytes.clear();
  int fd = -1;
  std::int64_t size = 0;
  int error = OpenPlainFile(path, fd, size);
  while (error == 0) {
    std::uint8_t buffer[65536];
    std::size_t want = sizeof buffer;
    // With maxBytes 98 and 60 bytes in hand, the next read asks for 38; once all 98 are there it
    // asks for 0 and the loop ends.
    if (maxBytes > 0) want = std::min(want, maxBytes - bytes.size());
    if (want == 0) break;
    ssize_t got = ::read(fd, buffer, want);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) error = errno;
    if (got <= 0) break;
    bytes.insert(bytes.end(), buffer, buffer + got);
  }
  if (fd >= 0) ::close(fd);
  if (error != 0) bytes.clear();
  return error;
}

std::string ReadFailureText(int error) {
  if (error == ENOENT) return "it is missing";
  if (error == EISDIR) return "it is a directory";
  if (error == EINVAL) return "it is no plain file";
  return std::strerror(error);
}

std::filesystem::path ProgramDataDirectory() {
  char path[PATH_MAX];
  // readlink adds no terminating zero, so the path is built from the returned length.
  ssize_t length = ::readlink("/proc/self/exe", path, sizeof path - 1);
  std::filesystem::path program = length > 0
                                      ? std::filesystem::path(std::string(path, static_cast<std::size_t>(length)))
                                      : std::filesystem::path("./program");
  return program.parent_path() / ".." / "share" / "tarvek";
}

std::filesystem::path FindDataFile(std::string_view name, const std::filesystem::path& installedDirectory) {
  std::filesystem::path here(name);
  if (Exists(here)) return here;
  std::filesystem::path installed = installedDirectory / name;
  return Exists(installed) ? installed : here;
}

}  // namespace tarvek

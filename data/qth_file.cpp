#include "qth_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <span>

#include <fcntl.h>
#include <sys/stat.h>
#include <stdlib.h>
#include <unistd.h>

std::vector<std::uint8_t> PackPrefixFile(const std::vector<PrefixRecord>& records) {
  std::vector<std::uint8_t> bytes;
  bytes.reserve(records.size() * PrefixRecordLength);
  for (const PrefixRecord& record : records) {
    PrefixRecordBytes one = EncodePrefixRecord(record);
    bytes.insert(bytes.end(), one.begin(), one.end());
  }
  return bytes;
}

std::optional<std::vector<PrefixRecord>> UnpackPrefixFile(const std::vector<std::uint8_t>& bytes) {
  if (bytes.size() % PrefixRecordLength != 0) return std::nullopt;
  std::vector<PrefixRecord> records;
  records.reserve(bytes.size() / PrefixRecordLength);
  for (std::size_t at = 0; at < bytes.size(); at += PrefixRecordLength) {
    records.push_back(DecodePrefixRecord(std::span<const std::uint8_t, PrefixRecordLength>(bytes.data() + at, PrefixRecordLength)));
  }
  return records;
}

std::optional<std::vector<std::uint8_t>> ReadWholeFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return std::nullopt;
  return bytes;
}

namespace {

// Writes every byte to the descriptor, going on after short writes and interruptions.
bool WriteAll(int fd, const std::vector<std::uint8_t>& bytes) {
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

}  // namespace

std::optional<std::string> WriteFileAtomically(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
  // The temporary file must be in the target's directory for the rename to replace it in one step.
  std::filesystem::path directory = path.parent_path();
  std::string hidden(1, '.');
  hidden += path.filename().string();
  hidden += ".XXXXXX";
  std::string pattern = (directory / hidden).string();
  int fd = ::mkstemp(pattern.data());
  if (fd < 0) return "cannot create a temporary file beside " + path.string() + ": " + std::strerror(errno);
  // mkstemp makes the file private; give it the usual permissions of a data file.
  ::fchmod(fd, 0644);
  bool written = WriteAll(fd, bytes) && ::fsync(fd) == 0;
  int writeErrno = errno;
  bool closed = ::close(fd) == 0;
  if (!written || !closed) {
    ::unlink(pattern.c_str());
    return "cannot write " + pattern + ": " + std::strerror(written ? errno : writeErrno);
  }
  if (std::rename(pattern.c_str(), path.c_str()) != 0) {
    int renameErrno = errno;
    ::unlink(pattern.c_str());
    return "cannot replace " + path.string() + ": " + std::strerror(renameErrno);
  }
  return std::nullopt;
}

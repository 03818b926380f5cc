/*
 * Converts between a list of prefix records and one unbroken run of fixed-length byte records, and
 * separately reads a whole input into memory under a size limit, in the form the unpacking takes.
 */
#include "model/data_text/qth_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <span>

#include "model/records/plain_file.h"

namespace tarvek {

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
  // With 66-byte records, 132 bytes give two records and 100 are refused; no bytes at all give an
  // empty list, not nothing.
  if (bytes.size() % PrefixRecordLength != 0) return std::nullopt;
  std::vector<PrefixRecord> records;
  records.reserve(bytes.size() / PrefixRecordLength);
  for (std::size_t at = 0; at < bytes.size(); at += PrefixRecordLength) {
    records.push_back(
        DecodePrefixRecord(std::span<const std::uint8_t, PrefixRecordLength>(bytes.data() + at, PrefixRecordLength)));
  }
  return records;
}

std::optional<std::vector<std::uint8_t>> ReadWholeFile(const std::filesystem::path& path, std::string* reason) {
  auto fail = [reason](std::string why) -> std::optional<std::vector<std::uint8_t>> {
    if (reason) *reason = std::move(why);
    return std::nullopt;
  };
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return fail(ReadFailureText(errno));
  struct stat info {};
  // A directory opens read-only without error, so it is caught here, before the first read would
  // fail.
  if (::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
    ::close(fd);
    return fail("it is a directory");
  }
  std::vector<std::uint8_t> bytes;
  std::uint8_t buffer[65536];
  while (true) {
    ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      // Kept before close, which may overwrite errno.
      int error = errno;
      ::close(fd);
      return fail(ReadFailureText(error));
    }
    if (got == 0) break;
    // Counted while reading, since a FIFO or device tells no size beforehand; exactly
    // MostInputBytes still passes.
    if (bytes.size() + static_cast<std::size_t>(got) > MostInputBytes) {
      ::close(fd);
      return fail("it is larger than " + std::to_string(MostInputBytes >> 20) + " MiB");
    }
    bytes.insert(bytes.end(), buffer, buffer + got);
  }
  ::close(fd);
  return bytes;
}

}  // namespace tarvek

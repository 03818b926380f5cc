// Record files: fixed-length records by number, read through a read-ahead window.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "runtime/console/console.h"
#include "runtime/console/console_errors.h"
#include "runtime/console/console_state.h"

namespace tarvek {

namespace {

constexpr std::int64_t ReadAheadBytes = 64 * 1024;

std::string Where(const char* operation, const RecordFile& file) { return std::string(operation) + " " + file.Name; }

RecordFile& OpenFile(int fileNumber, const char* operation) {
  if (fileNumber < 1 || fileNumber > MaxFileNumber || !Console().Files[fileNumber]) {
    Fail("Bad file number", operation);
  }
  return *Console().Files[fileNumber];
}

// Reads exactly the bytes at offset that the file has; returns how many.
std::size_t ReadAt(const RecordFile& file, std::uint8_t* data, std::size_t size, std::int64_t offset) {
  std::size_t done = 0;
  while (done < size) {
    ssize_t got =
        pread(file.Descriptor, data + done, size - done, static_cast<off_t>(offset + static_cast<std::int64_t>(done)));
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) FailWithErrno(errno, Where("ReadRecord", file));
    if (got == 0) break;
    done += static_cast<std::size_t>(got);
  }
  return done;
}

bool WriteAt(const RecordFile& file, const std::uint8_t* data, std::size_t size, std::int64_t offset, int& error) {
  std::size_t done = 0;
  while (done < size) {
    ssize_t put =
        pwrite(file.Descriptor, data + done, size - done, static_cast<off_t>(offset + static_cast<std::int64_t>(done)));
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) {
      error = put < 0 ? errno : ENOSPC;
      return false;
    }
    done += static_cast<std::size_t>(put);
  }
  return true;
}

// How a record file is opened: created when missing or not, and whether one
// that may only be read will do.
struct OpenWay {
  bool Create = true;
  bool ReadOnlyWillDo = true;
};

// Opens name as fileNumber; false (and nothing opened) only when the file is
// missing and is not to be created.
bool OpenFileTheWay(std::string_view name, int fileNumber, int recordLength, OpenWay way) {
  std::string location = "OpenRecordFile " + std::string(name);
  if (fileNumber < 1 || fileNumber > MaxFileNumber) Fail("Bad file number", location);
  if (Console().Files[fileNumber]) Fail("File already open", location);
  if (recordLength < 1 || recordLength > 32767) Fail("Illegal function call", location);
  if (name.empty() || name.find('\0') != std::string_view::npos) Fail("Bad file name", location);

  RecordFile file;
  file.Name = std::string(name);
  file.RecordLength = recordLength;
  // O_NONBLOCK keeps a FIFO of that name from hanging the open; it is
  // refused below as not being a file.
  int flags = O_RDWR | O_CLOEXEC | O_NONBLOCK | (way.Create ? O_CREAT : 0);
  file.Descriptor = open(file.Name.c_str(), flags, 0666);
  // Kept at once: the look below sets errno of its own (ENOENT when the file
  // could not be created in a directory that may not be written).
  int error = file.Descriptor < 0 ? errno : 0;
  if (file.Descriptor < 0 && error == ENOENT && !way.Create) return false;
  if (file.Descriptor < 0 && way.ReadOnlyWillDo && (error == EACCES || error == EROFS || error == EPERM) &&
      access(file.Name.c_str(), F_OK) == 0) {
    // A file that may be read but not written (a shared or installed list)
    // still serves for reading; writing to it fails then.
    file.Descriptor = open(file.Name.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (file.Descriptor < 0) FailWithErrno(error, location);
    file.ReadOnly = true;
  }
  // Creating a file can miss only a directory on its path.
  if (file.Descriptor < 0 && error == ENOENT) Fail("Path not found", location);
  if (file.Descriptor < 0) FailWithErrno(error, location);
  struct stat info {};
  if (fstat(file.Descriptor, &info) != 0 || !S_ISREG(info.st_mode)) {
    close(file.Descriptor);
    Fail("Path/File access error", location);
  }
  fcntl(file.Descriptor, F_SETFL, fcntl(file.Descriptor, F_GETFL) & ~O_NONBLOCK);
  Console().Files[fileNumber] = std::move(file);
  return true;
}

}  // namespace

void OpenRecordFile(std::string_view name, int fileNumber, int recordLength) {
  OpenFileTheWay(name, fileNumber, recordLength, OpenWay{});
}

bool OpenExistingRecordFile(std::string_view name, int fileNumber, int recordLength) {
  return OpenFileTheWay(name, fileNumber, recordLength, OpenWay{.Create = false});
}

void OpenRecordFileForWriting(std::string_view name, int fileNumber, int recordLength) {
  OpenFileTheWay(name, fileNumber, recordLength, OpenWay{.ReadOnlyWillDo = false});
}

std::int64_t FileLength(int fileNumber) {
  RecordFile& file = OpenFile(fileNumber, "FileLength");
  struct stat info {};
  if (fstat(file.Descriptor, &info) != 0) FailWithErrno(errno, Where("FileLength", file));
  file.Cache.clear();  // a fresh look at the file: what was read ahead may be stale
  return static_cast<std::int64_t>(info.st_size);
}

void ReadRecord(int fileNumber, std::int64_t recordNumber, std::span<std::uint8_t> buffer) {
  RecordFile& file = OpenFile(fileNumber, "ReadRecord");
  if (recordNumber < 1 || recordNumber > (std::int64_t{1} << 40)) Fail("Bad record number", Where("ReadRecord", file));
  if (static_cast<int>(buffer.size()) != file.RecordLength) Fail("Illegal function call", Where("ReadRecord", file));
  const std::int64_t size = file.RecordLength;
  const std::int64_t offset = (recordNumber - 1) * size;
  std::int64_t from = offset - file.CacheStart;
  if (from < 0 || from + size > static_cast<std::int64_t>(file.Cache.size())) {
    std::int64_t window = std::max(ReadAheadBytes / size, std::int64_t{1}) * size;
    file.Cache.resize(static_cast<std::size_t>(window));
    std::size_t got = ReadAt(file, file.Cache.data(), file.Cache.size(), offset);
    file.Cache.resize(got);
    file.CacheStart = offset;
    from = 0;
  }
  // Bytes past the end of the file read as zeros.
  std::int64_t have = std::clamp<std::int64_t>(static_cast<std::int64_t>(file.Cache.size()) - from, 0, size);
  if (have > 0) std::memcpy(buffer.data(), file.Cache.data() + from, static_cast<std::size_t>(have));
  if (have < size) std::fill(buffer.begin() + have, buffer.end(), std::uint8_t{0});
  file.CurrentRecord = recordNumber + 1;
}

void WriteRecord(int fileNumber, std::span<const std::uint8_t> buffer) {
  RecordFile& file = OpenFile(fileNumber, "WriteRecord");
  std::string location = Where("WriteRecord", file);
  if (static_cast<int>(buffer.size()) != file.RecordLength) Fail("Illegal function call", location);
  if (file.ReadOnly) Fail("Permission denied", location);
  std::int64_t offset = (file.CurrentRecord - 1) * file.RecordLength;
  file.Cache.clear();

  // A write that fails part-way (disk full, size limit) must not leave a mix
  // of old and new bytes: the old bytes and the old length are put back.
  struct stat info {};
  if (fstat(file.Descriptor, &info) != 0) FailWithErrno(errno, location);
  std::int64_t oldLength = info.st_size;
  std::vector<std::uint8_t> old(buffer.size());
  std::size_t oldCount = ReadAt(file, old.data(), old.size(), offset);

  int error = 0;
  if (!WriteAt(file, buffer.data(), buffer.size(), offset, error)) {
    int ignored = 0;
    WriteAt(file, old.data(), oldCount, offset, ignored);
    if (ftruncate(file.Descriptor, static_cast<off_t>(oldLength)) != 0) {
      // Nothing more can be done; the failure below is reported all the same.
    }
    FailWithErrno(error, location);
  }
  file.CurrentRecord += 1;
}

void CloseFile(int fileNumber) {
  if (fileNumber < 1 || fileNumber > MaxFileNumber) Fail("Bad file number", "CloseFile");
  auto& slot = Console().Files[fileNumber];
  if (!slot) return;
  int descriptor = slot->Descriptor;
  slot.reset();
  if (close(descriptor) != 0 && errno != EINTR) FailWithErrno(errno, "CloseFile");
}

void CloseFile() {
  int error = 0;
  for (auto& slot : Console().Files) {
    if (!slot) continue;
    if (close(slot->Descriptor) != 0 && errno != EINTR && error == 0) error = errno;
    slot.reset();
  }
  if (error != 0) FailWithErrno(error, "CloseFile");
}

}  // namespace tarvek

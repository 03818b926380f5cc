/*
 * Converts between 66-byte records and their four fields, and streams a whole file of such records
 * to a callback. The file is opened and checked by OpenPlainFile, then read in blocks, and each
 * record is decoded just before it is handed over. The encoder, the decoder and the two position
 * readers share the same byte offsets, so a change of layout must be made in all of them.
 */
#include "model/records/prefix_file.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <vector>

#include "model/records/plain_file.h"
#include "model/records/record_fields.h"

namespace tarvek {

PrefixRecordBytes EncodePrefixRecord(const PrefixRecord& record) {
  PrefixRecordBytes bytes{};
  std::span<std::uint8_t> all(bytes);
  PutTextField(all.subspan(0, PrefixWidth), record.Prefix);
  PutTextField(all.subspan(5, PlaceWidth), record.Place);
  // The fields lie end to end: 5 + 45 puts the latitude at 50, and 8 more puts the longitude at 58
  // and the end at 66.
  PutDoubleField(all.subspan<50, 8>(), record.Latitude);
  PutDoubleField(all.subspan<58, 8>(), record.Longitude);
  return bytes;
}

PrefixRecord DecodePrefixRecord(std::span<const std::uint8_t, PrefixRecordLength> bytes) {
  PrefixRecord record;
  record.Prefix = GetTextField(bytes.subspan(0, PrefixWidth));
  record.Place = GetTextField(bytes.subspan(5, PlaceWidth));
  record.Latitude = GetDoubleField(bytes.subspan<50, 8>());
  record.Longitude = GetDoubleField(bytes.subspan<58, 8>());
  return record;
}

double PrefixLatitude(std::span<const std::uint8_t, PrefixRecordLength> bytes) {
  return GetDoubleField(bytes.subspan<50, 8>());
}

double PrefixLongitude(std::span<const std::uint8_t, PrefixRecordLength> bytes) {
  return GetDoubleField(bytes.subspan<58, 8>());
}

int ReadPrefixFile(const std::filesystem::path& path,
                   const std::function<bool(const PrefixRecord&, std::int64_t number, std::int64_t count)>& each) {
  int fd = -1;
  std::int64_t size = 0;
  if (int error = OpenPlainFile(path, fd, size); error != 0) return error;
  // The division drops a part-record: 200 bytes give 3 records, and the last 2 bytes are not read.
  const std::int64_t count = size / PrefixRecordLength;
  // Whole records a block at a time: memory does not grow with the file.
  constexpr std::size_t RecordsPerBlock = 1024;
  std::vector<std::uint8_t> block(RecordsPerBlock * PrefixRecordLength);
  int error = 0;
  std::int64_t number = 0;
  bool goOn = true;
  while (goOn && number < count) {
    // A file of 1500 records is read as 1024 and then 476, so the last block asks for 31416 bytes.
    std::size_t want =
        static_cast<std::size_t>(std::min<std::int64_t>(count - number, RecordsPerBlock)) * PrefixRecordLength;
    std::size_t have = 0;
    while (have < want) {
      // A read may return less than was asked, so the offset counts both the records already
      // handed over and the bytes of this block already in hand.
      ssize_t got = ::pread(fd, block.data() + have, want - have,
                            static_cast<off_t>(number * PrefixRecordLength + static_cast<std::int64_t>(have)));
      if (got < 0 && errno == EINTR) continue;
      if (got < 0) error = errno;
      if (got <= 0) break;
      have += static_cast<std::size_t>(got);
    }
    if (have < want) {
      // The file failed or shrank while it was read: the whole records read count.
      want = have - have % PrefixRecordLength;
      goOn = false;
    }
    for (std::size_t at = 0; at + PrefixRecordLength <= want && goOn; at += PrefixRecordLength) {
      ++number;
      std::span<const std::uint8_t, PrefixRecordLength> bytes(block.data() + at, PrefixRecordLength);
      // The number was raised beforehand, so the callback sees 1 for the first record; its false
      // ends both loops.
      goOn = each(DecodePrefixRecord(bytes), number, count);
    }
    if (want == 0) break;
  }
  ::close(fd);
  return error;
}

}  // namespace tarvek

// The data files read without the console: whole records and station
// records from plain files, anything else refused with its reason and never
// waited on, and where the data files are found.
#include "model/records/plain_file.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <future>
#include <vector>

#include "model/records/prefix_file.h"
#include "model/records/station_file.h"
#include "tests/support/temp_directory.h"

namespace tarvek {

namespace {

// Record n has prefix P followed by n, latitude n and longitude -n, so a test can tell from the
// values which record it was given. The tail is added as it is, to form a part-record.
std::string Records(int count, const std::string& tail = "") {
  std::string bytes;
  for (int n = 1; n <= count; ++n) {
    PrefixRecordBytes record = EncodePrefixRecord({"P" + std::to_string(n), "Place", n * 1.0, -n * 1.0});
    bytes.append(record.begin(), record.end());
  }
  return bytes + tail;
}

// The records ReadPrefixFile hands over, or its error.
struct Read {
  int Error = 0;
  std::vector<PrefixRecord> Records;
  std::vector<std::int64_t> Counts;
};

// With stopAfter at 0 the whole file is read. Otherwise the callback returns false once that many
// records are stored, so the record that reaches the limit is among them.
Read ReadAll(const std::filesystem::path& path, std::size_t stopAfter = 0) {
  Read read;
  read.Error = ReadPrefixFile(path, [&](const PrefixRecord& record, std::int64_t number, std::int64_t count) {
    // The size is taken before the record is added, so this holds only if numbers start at 1 and
    // rise without a gap.
    EXPECT_EQ(number, static_cast<std::int64_t>(read.Records.size()) + 1);
    read.Records.push_back(record);
    read.Counts.push_back(count);
    return stopAfter == 0 || read.Records.size() < stopAfter;
  });
  return read;
}

}  // namespace

TEST(PlainFile, PrefixFileGivesItsWholeRecordsInOrder) {
  TempDirectory place("tarvek-plain-");
  // More records than one block holds, and a part-record at the end.
  Read read = ReadAll(place.Write("QTH.DAT", Records(2500, std::string(65, 'x'))));
  ASSERT_EQ(read.Error, 0);
  ASSERT_EQ(read.Records.size(), 2500u);
  EXPECT_EQ(read.Records[2499].Prefix, "P2500");
  EXPECT_EQ(read.Records[0].Latitude, 1.0);
  EXPECT_EQ(read.Counts.back(), 2500);
  // With 65 bytes, one short of a record, the callback is not called at all.
  EXPECT_EQ(ReadAll(place.Write("EMPTY.DAT", std::string(65, 'x'))).Records.size(), 0u);
  EXPECT_EQ(ReadAll(place / "QTH.DAT", 3).Records.size(), 3u) << "stops when asked";
}

// What is no plain file is refused with its reason at once, a FIFO too.
TEST(PlainFile, WhatIsNoPlainFileIsRefusedAtOnce) {
  TempDirectory place("tarvek-plain-");
  std::filesystem::create_directory(place / "dir");
  // Nothing ever opens this FIFO for writing, so a plain blocking open for reading would wait on
  // it without end.
  ASSERT_EQ(mkfifo((place / "fifo").c_str(), 0644), 0);
  int sock = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::string socketPath = (place / "sock").string();
  // The address was zeroed and one byte is held back, so the path stays null-terminated.
  socketPath.copy(address.sun_path, sizeof address.sun_path - 1);
  // Binding is what creates the socket's entry in the directory; no one needs to listen on it.
  ASSERT_EQ(bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  // The link itself exists but its target does not, and the reader is expected to report it just
  // like a missing file.
  std::filesystem::create_symlink("nowhere", place / "dangling");
  struct Case {
    const char* name;
    int error;
    const char* text;
  };
  // A null text means that only the error number is checked, not its wording.
  for (const Case& c : {Case{"dir", EISDIR, "it is a directory"}, Case{"fifo", EINVAL, "it is no plain file"},
                        Case{"sock", ENXIO, nullptr}, Case{"dangling", ENOENT, "it is missing"},
                        Case{"missing", ENOENT, "it is missing"}}) {
    SCOPED_TRACE(c.name);
    // Reading on another thread lets the test time it: a read that is not ready within five
    // seconds counts as having waited on the file.
    auto reading = std::async(std::launch::async, [&] { return ReadAll(place / c.name).Error; });
    ASSERT_EQ(reading.wait_for(std::chrono::seconds(5)), std::future_status::ready) << "waited on it";
    EXPECT_EQ(reading.get(), c.error);
    if (c.text) {
      EXPECT_EQ(ReadFailureText(c.error), c.text);
    }
    std::vector<std::uint8_t> bytes;
    // The reader of a file's first bytes must refuse the same things with the same errors.
    EXPECT_EQ(ReadFileStart(place / c.name, 10, bytes), c.error);
  }
  close(sock);
}

TEST(PlainFile, StationFileLookedAtAsAListingLooks) {
  TempDirectory place("tarvek-plain-");
  StationRecordBytes record =
      EncodeStationRecord(MakeStationRecord("Op", "W9XYZ", "Chicago", "IL", "USA", 41.93f, 87.82f));
  std::string bytes(record.begin(), record.end());
  // The file is longer than one record; what follows the first 98 bytes does not make it unusable.
  LoadedStation look = LoadStationFile(place.Write("TRVMAIN.CFG", bytes + "second record"));
  EXPECT_EQ(look.Reading.State, StationFileState::Usable);
  EXPECT_EQ(look.Reading.Record.Latitude, static_cast<double>(41.93f));
  // One byte less than the 98 of a record is enough for the file to count as holding none.
  EXPECT_EQ(LoadStationFile(place.Write("SHORT.CFG", bytes.substr(0, 97))).Reading.State, StationFileState::NoRecord);
  EXPECT_EQ(LoadStationFile(place / "MISSING.CFG").Reading.State, StationFileState::Missing);
  EXPECT_EQ(LoadStationFile(place / "MISSING.CFG").Error, "");
  EXPECT_FALSE(std::filesystem::exists(place / "MISSING.CFG")) << "nothing is created";
  std::filesystem::create_directory(place / "DIR.CFG");
  // A directory gives the state Missing, as an absent file does. Only Error tells them apart: it
  // is empty for the absent file and holds a text for the directory.
  EXPECT_EQ(LoadStationFile(place / "DIR.CFG").Reading.State, StationFileState::Missing);
  EXPECT_NE(LoadStationFile(place / "DIR.CFG").Error, "");
}

TEST(PlainFile, DataFilesFromTheCurrentDirectoryThenTheInstalledOnes) {
  TempDirectory place("tarvek-plain-");
  std::filesystem::path installed = place / "share";
  place.Write("share/WORLD.DAT", "installed");
  // The current directory belongs to the whole process, so it is kept here and put back before the
  // temporary directory goes away.
  std::filesystem::path old = std::filesystem::current_path();
  std::filesystem::current_path(place.Path());
  EXPECT_EQ(FindDataFile("WORLD.DAT", installed), installed / "WORLD.DAT");
  // QTH.DAT is in neither place, and the answer is then the bare name, not the installed path.
  EXPECT_EQ(FindDataFile("QTH.DAT", installed), "QTH.DAT");
  place.Write("WORLD.DAT", "here");
  EXPECT_EQ(FindDataFile("WORLD.DAT", installed), "WORLD.DAT");
  std::filesystem::current_path(old);
  EXPECT_EQ(ProgramDataDirectory().filename(), "tarvek");
}

}  // namespace tarvek

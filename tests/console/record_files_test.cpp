/*
 * Checks files of fixed-length records, opened under a number that later calls use. Records count
 * from 1, and record n begins at byte (n - 1) times the record length. WriteRecord takes no record
 * number: it writes at the file's current record, which reads and writes both move on, so the
 * order of calls decides where bytes go. Failures arrive as a ConsoleFailure, whose message
 * FailureOf returns for comparison; the last test checks how errno values become such messages.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <filesystem>

#include "runtime/console/console.h"
#include "runtime/console/console_errors.h"
#include "tests/support/console_test.h"

namespace tarvek {

using RecordFiles = ConsoleTest;

namespace {

// Runs the operation and returns the message of its failure, or an empty string when it succeeds,
// so a comparison with a message also fails if nothing was thrown. Exceptions of other types pass
// through.
std::string FailureOf(const std::function<void()>& operation) {
  try {
    operation();
  } catch (const ConsoleFailure& failure) {
    return failure.Message;
  }
  return "";
}

std::vector<std::uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

}  // namespace

TEST_F(RecordFiles, MissingFileIsCreatedEmpty) {
  OpenRecordFile("NEW.DAT", 1, 10);
  EXPECT_TRUE(std::filesystem::exists("NEW.DAT"));
  EXPECT_EQ(FileLength(1), 0);
  CloseFile(1);
}

TEST_F(RecordFiles, OpeningAnExistingFileLeavesAMissingOneMissing) {
  EXPECT_FALSE(OpenExistingRecordFile("NEW.DAT", 1, 10));
  // Here a missing file is an ordinary answer, false, and unlike OpenRecordFile the call must not
  // create it.
  EXPECT_FALSE(std::filesystem::exists("NEW.DAT"));
  EXPECT_EQ(FailureOf([] { FileLength(1); }), "Bad file number") << "nothing was opened";
  WriteFile("NEW.DAT", "0123456789");
  ASSERT_TRUE(OpenExistingRecordFile("NEW.DAT", 1, 10));
  EXPECT_EQ(FileLength(1), 10);
  CloseFile(1);
  // What is there but is no file is still an error, not a missing file.
  std::filesystem::create_directory("DIR.DAT");
  EXPECT_EQ(FailureOf([] { OpenExistingRecordFile("DIR.DAT", 1, 10); }), "Path/File access error");
}

TEST_F(RecordFiles, WriteAdvancesTheCurrentRecordAndReadTakesAnyRecord) {
  WriteFile("R.DAT", "0123456789ABCDEFGHIJ");
  OpenRecordFile("R.DAT", 2, 5);
  WriteRecord(2, Bytes("aaaaa"));  // record 1
  WriteRecord(2, Bytes("bbbbb"));  // record 2
  std::vector<std::uint8_t> buffer(5);
  // Record 4 of five bytes begins at byte 15, "FGHIJ". Reading it also moves the current record
  // from 3 to 5.
  ReadRecord(2, 4, buffer);
  EXPECT_EQ(std::string(buffer.begin(), buffer.end()), "FGHIJ");
  WriteRecord(2, Bytes("eeeee"));  // after reading 4, the current record is 5
  // Record 5 begins at byte 20, the old end of the file, so the write extends it to 25. Record 3
  // is never written and keeps its old bytes.
  EXPECT_EQ(FileLength(2), 25);
  CloseFile();
  EXPECT_EQ(ReadFile("R.DAT"), "aaaaabbbbbABCDEFGHIJeeeee");
}

TEST_F(RecordFiles, ReadingPastTheEndGivesZeros) {
  WriteFile("S.DAT", "abc");
  OpenRecordFile("S.DAT", 1, 2);
  // Filled with 0xFF so that the zeros can't be left over from the buffer itself.
  std::vector<std::uint8_t> buffer(2, 0xFF);
  ReadRecord(1, 2, buffer);
  // Record 2 covers bytes 3 and 4 of a file of three: one byte is there, and the other is filled
  // with zero.
  EXPECT_EQ(buffer, (std::vector<std::uint8_t>{'c', 0}));
  ReadRecord(1, 9, buffer);
  EXPECT_EQ(buffer, (std::vector<std::uint8_t>{0, 0}));
}

TEST_F(RecordFiles, ReadsThroughTheWindowSeeTheFileAfterWrites) {
  std::string content;
  // The letters repeat after 26 while a record has 10, so neighbouring records differ and a read
  // from the wrong place shows.
  for (int i = 0; i < 5000; ++i) content += static_cast<char>('a' + i % 26);
  WriteFile("W.DAT", content);
  OpenRecordFile("W.DAT", 1, 10);
  std::vector<std::uint8_t> buffer(10);
  for (int record = 1; record <= 500; ++record) {
    ReadRecord(1, record, buffer);
    ASSERT_EQ(std::string(buffer.begin(), buffer.end()), content.substr((record - 1) * 10, 10));
  }
  ReadRecord(1, 2, buffer);
  WriteRecord(1, Bytes("XXXXXXXXXX"));  // record 3
  // Record 3 has been read before the write, so bytes kept from then would give the old text.
  ReadRecord(1, 3, buffer);
  EXPECT_EQ(std::string(buffer.begin(), buffer.end()), "XXXXXXXXXX");
}

TEST_F(RecordFiles, RecordNumberBelowOneIsBad) {
  OpenRecordFile("B.DAT", 1, 4);
  std::vector<std::uint8_t> buffer(4);
  EXPECT_EQ(FailureOf([&] { ReadRecord(1, 0, buffer); }), "Bad record number");
  EXPECT_EQ(FailureOf([&] { ReadRecord(1, -5, buffer); }), "Bad record number");
}

TEST_F(RecordFiles, ReadOnlyFileIsReadButNotWritten) {
  WriteFile("RO.DAT", "abcd");
  std::filesystem::permissions("RO.DAT", std::filesystem::perms::owner_read);
  // A user such as root may write in spite of the file's mode, and then there would be no failure
  // to check.
  if (access("RO.DAT", W_OK) == 0) GTEST_SKIP() << "running with rights that ignore file modes";
  OpenRecordFile("RO.DAT", 1, 4);
  std::vector<std::uint8_t> buffer(4);
  ReadRecord(1, 1, buffer);
  EXPECT_EQ(std::string(buffer.begin(), buffer.end()), "abcd");
  // The file opens without the right to write; the refusal comes at the first write.
  EXPECT_EQ(FailureOf([&] { WriteRecord(1, Bytes("wxyz")); }), "Permission denied");
  EXPECT_EQ(ReadFile("RO.DAT"), "abcd");
}

TEST_F(RecordFiles, OpeningFailuresCarryTheirMessages) {
  std::filesystem::create_directory("QTH.DAT");
  // A directory stands where the file should be, so nothing can be created or opened there.
  EXPECT_EQ(FailureOf([] { OpenRecordFile("QTH.DAT", 3, 66); }), "Path/File access error");
  EXPECT_EQ(FailureOf([] { OpenRecordFile("nodir/X.DAT", 1, 66); }), "Path not found");
  EXPECT_EQ(FailureOf([] { OpenRecordFile("", 1, 66); }), "Bad file name");
  EXPECT_EQ(FailureOf([] { OpenRecordFile(std::string(5000, 'n'), 1, 66); }), "Bad file name");
  OpenRecordFile("A.DAT", 1, 66);
  EXPECT_EQ(FailureOf([] { OpenRecordFile("A.DAT", 1, 66); }), "File already open");
  // Number 2 was never opened; number 1 still holds A.DAT.
  EXPECT_EQ(FailureOf([] { FileLength(2); }), "Bad file number");
}

TEST_F(RecordFiles, FailedWriteLeavesTheOldBytes) {
  // A file size limit makes the write fail part-way, as a full disk would.
  WriteFile("C.CFG", std::string(10, 'o'));
  OpenRecordFile("C.CFG", 1, 30);
  rlimit old{};
  getrlimit(RLIMIT_FSIZE, &old);
  rlimit limited = old;
  // Lies between the old 10 bytes and the 30 to be written, so part of the record can reach the
  // file before the write fails.
  limited.rlim_cur = 20;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
  // By default this signal ends the process; when it is ignored, the write returns an error
  // instead.
  signal(SIGXFSZ, SIG_IGN);
  std::string message = FailureOf([] { WriteRecord(1, std::vector<std::uint8_t>(30, 'n')); });
  // The limit holds for the whole process, so it is put back before anything else writes a file.
  setrlimit(RLIMIT_FSIZE, &old);
  signal(SIGXFSZ, SIG_DFL);
  EXPECT_EQ(message, "Disk full");
  // Neither the new bytes nor the greater length may remain: the file is again ten bytes of "o".
  EXPECT_EQ(ReadFile("C.CFG"), std::string(10, 'o'));
}

// Different causes may share a message: a missing right and a read-only file system both give
// "Permission denied", and a full disk and a used-up quota both give "Disk full". The mapping
// needs no console, hence no fixture.
TEST(ErrnoMessages, MapToTheConsoleMessages) {
  EXPECT_EQ(MessageForErrno(ENOENT), "File not found");
  EXPECT_EQ(MessageForErrno(ENOTDIR), "Path not found");
  EXPECT_EQ(MessageForErrno(ELOOP), "Symbolic link loop");
  EXPECT_EQ(MessageForErrno(EACCES), "Permission denied");
  EXPECT_EQ(MessageForErrno(EROFS), "Permission denied");
  EXPECT_EQ(MessageForErrno(ENOSPC), "Disk full");
  EXPECT_EQ(MessageForErrno(EDQUOT), "Disk full");
  EXPECT_EQ(MessageForErrno(EIO), "Device I/O error");
  EXPECT_EQ(MessageForErrno(EMFILE), "Too many files");
  EXPECT_EQ(MessageForErrno(ENOMEM), "Out of memory");
  EXPECT_EQ(MessageForErrno(ENAMETOOLONG), "Bad file name");
  EXPECT_EQ(MessageForErrno(ETIMEDOUT), "Device timeout");
  EXPECT_EQ(MessageForErrno(ENXIO), "Disk not ready");
}

}  // namespace tarvek

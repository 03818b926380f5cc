// Station and prefix files that are not files, may not be read or written,
// sit in a directory that may not be written or on a disk that fills up, and
// a sibling program that is missing: each ends in the fatal error report with
// the matching message (or works), and leaves every file as it was.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <map>

#include "model/records/prefix_file.h"
#include "model/records/station_file.h"
#include "programs/trvmain/beam_list.h"
#include "programs/trvmain/startup_sequence.h"
#include "programs/trvsetup/station_setup.h"
#include "runtime/console/console.h"
#include "runtime/console/keys.h"
#include "tests/robust/child_run.h"
#include "tests/support/console_test.h"

namespace tarvek {

namespace fs = std::filesystem;

namespace {

using Body = void (*)();
// These wrappers fix the arguments so that the case tables can hold each program part as a plain
// function pointer.
void Listing() { BeamList(BeamChoice::ScreenList, RangeUnit::Miles); }
void Startup() { StartupSequence(RangeUnit::Miles); }
void SetupProgram() { StationSetup(); }

// The answers are typed in the order trvsetup asks for them. They must give the same values as
// Record("Op"), because the tests compare the stored file with NewRecord byte for byte.
const std::vector<std::string> SetupAnswers = {"Op\r",  "W9XYZ\r", "Chicago\r", "IL\r",
                                               "USA\r", "41.93\r", "87.82\r",   "y\r"};

// Only the name varies, so the records for Op and Old differ in that field alone and a test can
// tell which of them is in the file.
std::string Record(const std::string& name) {
  StationRecordBytes b = EncodeStationRecord(MakeStationRecord(name, "W9XYZ", "Chicago", "IL", "USA", 41.93f, 87.82f));
  return std::string(b.begin(), b.end());
}

// The record trvsetup stores from SetupAnswers.
const std::string NewRecord = Record("Op");
// A station file of two records, the second one a user's own.
const std::string TwoRecords = Record("Old") + std::string(98, 'S');

std::string Prefixes() {
  std::string bytes;
  for (const PrefixRecord& r : std::vector<PrefixRecord>{
           {"K1A", "Boston", 42.36, 71.06}, {"K2B", "New York", 40.71, 74.0}, {"K3C", "Philadelphia", 39.95, 75.17}}) {
    PrefixRecordBytes b = EncodePrefixRecord(r);
    bytes.append(b.begin(), b.end());
  }
  return bytes;
}

// Gives the start of the report's message line. The location names the failing call and what it
// was given, such as OpenRecordFile QTH.DAT, so a check also proves which file the failure came
// from.
std::string ReportLine(const std::string& message, const std::string& location) {
  return message + " in module TRVTEST at address " + location;
}

class BadFiles : public ConsoleTest {
 protected:
  void SetUp() override {
    ConsoleTest::SetUp();
    // The user nobody must be able to enter and read this directory in the tests that give up
    // their rights.
    fs::permissions(workDirectory, fs::perms(0755));
  }

  void TearDown() override {
    // This comes before the base class's clean-up because a test can leave the directory at mode
    // 0555.
    EmptyDirectory();
    ConsoleTest::TearDown();
  }

  // Every entry of the working directory removed, its mode back to 0755.
  void EmptyDirectory() {
    // The mode is put back first, since an ordinary user cannot remove entries from a directory
    // without write permission.
    fs::permissions(workDirectory, fs::perms(0755));
    for (const fs::directory_entry& entry : fs::directory_iterator(workDirectory)) fs::remove_all(entry.path());
  }

  void WriteWithMode(const std::string& name, const std::string& bytes, int mode) {
    // The bytes are written before the mode is set, because a mode such as 0000 or 0444 would keep
    // an ordinary user from writing them.
    WriteFile(name, bytes);
    fs::permissions(name, fs::perms(mode));
  }

  // What the directory holds: names, kinds, modes and contents.
  std::map<std::string, std::string> Snapshot() {
    std::map<std::string, std::string> all;
    for (const fs::directory_entry& entry : fs::directory_iterator(workDirectory)) {
      struct stat info {};
      // lstat describes a link itself and not its target, and st_mode holds both the kind and the
      // permissions, so a change of either shows up in a comparison.
      lstat(entry.path().c_str(), &info);
      std::string what = std::to_string(info.st_mode);
      // Only regular files are read; opening a FIFO here could block the test.
      if (S_ISREG(info.st_mode)) what += ":" + ReadFile(entry.path().filename().string());
      all[entry.path().filename().string()] = what;
    }
    return all;
  }

  void Queue(const std::vector<std::string>& keys) {
    for (const std::string& key : keys) Type(key);
  }

  // The row that begins with the report's message line, or "".
  std::string ReportRow(const std::string& line) {
    for (int row = 1; row <= ScreenRows; ++row) {
      // Only the start of the row is compared, so whatever follows the message on the row does not
      // matter.
      if (Row(row).starts_with(line)) return Row(row);
    }
    return "";
  }
};

}  // namespace

TEST_F(BadFiles, SomethingThatIsNoFileIsAnAccessError) {
  struct Case {
    const char* what;
    const char* name;
    bool fifo;
    Body body;
  };
  const Case cases[] = {
      {"a directory named QTH.DAT, in a listing", "QTH.DAT", false, Listing},
      {"a FIFO named QTH.DAT, in a listing", "QTH.DAT", true, Listing},
      {"a directory named TRVMAIN.CFG, at trvmain's start", "TRVMAIN.CFG", false, Startup},
      {"a FIFO named TRVMAIN.CFG, at trvmain's start", "TRVMAIN.CFG", true, Startup},
      {"a directory named TRVMAIN.CFG, at trvsetup's start", "TRVMAIN.CFG", false, SetupProgram},
      {"a FIFO named TRVMAIN.CFG, at trvsetup's start", "TRVMAIN.CFG", true, SetupProgram},
      {"a directory named TRVMAIN.CFG, in a listing", "TRVMAIN.CFG", false, Listing},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts with an empty directory, a clear screen and no keys waiting, so that a
    // report left by the case before cannot satisfy the checks below.
    EmptyDirectory();
    // A listing needs the station file as well. With a good one in place, QTH.DAT is the only
    // thing that can fail.
    if (std::string(c.name) == "QTH.DAT") WriteFile("TRVMAIN.CFG", NewRecord);
    if (c.fifo) {
      ASSERT_EQ(mkfifo(c.name, 0644), 0);
    } else {
      fs::create_directory(c.name);
    }
    ClearScreen();
    backend->Script.clear();
    // One key is queued, for the report's prompt. The check below that the script is empty shows
    // that the report took it.
    Queue({"x"});
    ProgramOutcome outcome = RunBody(c.body);
    EXPECT_EQ(outcome.Status, 1);
    EXPECT_NE(ReportRow(ReportLine("Path/File access error", std::string("OpenRecordFile ") + c.name)), "");
    EXPECT_NE(ReportRow("Hit any key to return to system"), "");
    EXPECT_TRUE(backend->Script.empty()) << "the report waits for its key";
    // The directory or FIFO must still be there as what it was, not replaced by a new file.
    EXPECT_EQ(fs::is_directory(c.name), !c.fifo);
  }
}

TEST_F(BadFiles, FilesAndDirectoriesWithoutRightsAreReportedOrSuffice) {
  // Run as the user nobody (the tests may run as root, to whom modes mean
  // nothing), in this root-owned directory.
  struct Case {
    const char* what;
    int stationMode;  // -1: no TRVMAIN.CFG
    int prefixMode;   // -1: no QTH.DAT
    int directoryMode;
    Body body;
    std::vector<std::string> keys;
    const char* message;  // nullptr: the listing runs
    const char* location;
  };
  // The cases differ in what each program needs. A listing only reads, so mode 0444 is enough for
  // it, while trvsetup refuses such a station file before it asks anything. A missing file is
  // created on opening, so a directory of mode 0555 is an error when a file is absent but does no
  // harm when both are there.
  const std::vector<Case> cases = {
      {"QTH.DAT may not be read", 0644, 0000, 0755, Listing, {"x"}, "Permission denied", "OpenRecordFile QTH.DAT"},
      {"QTH.DAT may not be written", 0444, 0444, 0755, Listing, {" ", " "}, nullptr, ""},
      {"TRVMAIN.CFG may not be read, at trvmain's start",
       0000,
       -1,
       0755,
       Startup,
       {"x"},
       "Permission denied",
       "OpenRecordFile TRVMAIN.CFG"},
      {"TRVMAIN.CFG may not be read, in a listing",
       0000,
       0644,
       0755,
       Listing,
       {"x"},
       "Permission denied",
       "OpenRecordFile TRVMAIN.CFG"},
      {"TRVMAIN.CFG may be written but not read, at trvsetup's start",
       0200,
       -1,
       0755,
       SetupProgram,
       {"x"},
       "Permission denied",
       "OpenRecordFile TRVMAIN.CFG"},
      {"TRVMAIN.CFG may not be written, at trvsetup's start (before the first question)",
       0444,
       -1,
       0755,
       SetupProgram,
       {"x"},
       "Permission denied",
       "OpenRecordFile TRVMAIN.CFG"},
      {"read-only working directory without TRVMAIN.CFG, at trvmain's start",
       -1,
       -1,
       0555,
       Startup,
       {"x"},
       "Permission denied",
       "OpenRecordFile TRVMAIN.CFG"},
      {"read-only working directory without TRVMAIN.CFG, at trvsetup's start",
       -1,
       -1,
       0555,
       SetupProgram,
       {"x"},
       "Permission denied",
       "OpenRecordFile TRVMAIN.CFG"},
      {"read-only working directory without QTH.DAT, in a listing",
       0644,
       -1,
       0555,
       Listing,
       {"x"},
       "Permission denied",
       "OpenRecordFile QTH.DAT"},
      {"read-only working directory with both files, in a listing", 0644, 0644, 0555, Listing, {" ", " "}, nullptr, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EmptyDirectory();
    if (c.stationMode >= 0) WriteWithMode("TRVMAIN.CFG", TwoRecords, c.stationMode);
    if (c.prefixMode >= 0) WriteWithMode("QTH.DAT", Prefixes(), c.prefixMode);
    // The directory's mode is set last, because with 0555 an ordinary user could no longer create
    // the files in it.
    fs::permissions(workDirectory, fs::perms(c.directoryMode));
    std::map<std::string, std::string> before = Snapshot();
    // The change of user stays within the child; this process goes on to compare the files and
    // empty the directory.
    ChildRun run = RunInChild({.AsNobody = true}, [&] {
      Queue(c.keys);
      return RunBody(c.body);
    });
    // A skip ends the whole test, so the cases that follow are not run either.
    if (!run.Skipped.empty()) GTEST_SKIP() << run.Skipped;
    ASSERT_EQ(run.Error, "");
    if (c.message != nullptr) {
      EXPECT_EQ(run.Status, 1) << run.Screen();
      EXPECT_NE(run.RowStartingWith(ReportLine(c.message, c.location)), "") << run.Screen();
    } else {
      EXPECT_EQ(run.Status, 0) << run.Screen();
      // The 12 characters from column 3 cover the prefix, the gap and the first letter of the
      // place. K1A on row 4 and K3C on row 6 leave one row between them for K2B, so the listing is
      // in file order.
      EXPECT_EQ(run.Rows[4].substr(3, 12), "K1A        B") << run.Screen();
      EXPECT_EQ(run.Rows[6].substr(3, 12), "K3C        P") << run.Screen();
    }
    // This holds for the listings that succeed as well: reading must not change a mode, add a file
    // or touch a byte.
    EXPECT_EQ(Snapshot(), before) << "every file stays as it was";
  }
}

TEST_F(BadFiles, FullDiskLeavesTheStationFileAsItWas) {
  // A file size limit makes trvsetup's write fail part-way, as a full disk
  // does: the old bytes stay, or the new record is there whole.
  struct Case {
    const char* what;
    std::string old;
    // The limit is the size up to which a file may be written, counted from its start. A limit of
    // 98 therefore lets the first record be replaced even in a file that is already 196 bytes
    // long.
    std::int64_t limit;
    bool fits;
  };
  // The failing cases leave room for part of the write. With 60 old bytes and a limit of 80 the
  // file could grow by 20, and with a limit of 50 the first 50 bytes of an old record could be
  // overwritten; neither may remain afterwards.
  const Case cases[] = {
      {"an empty station file, nothing may be written", "", 0, false},
      {"an empty station file, room for half a record", "", 50, false},
      {"a station file shorter than a record", std::string(60, 'p'), 80, false},
      {"a station file of two records, room for half a record", TwoRecords, 50, false},
      {"an empty station file, room for the record", "", 98, true},
      {"a station file of two records, room for the record", TwoRecords, 98, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EmptyDirectory();
    WriteFile("TRVMAIN.CFG", c.old);
    // After storing the record trvsetup hands over to trvmain. This script does nothing and
    // succeeds, so a run that stores its record ends with status 0.
    WriteWithMode("trvmain", "#!/bin/sh\n", 0755);
    ChildRun run = RunInChild({.FileSizeLimit = c.limit}, [&] {
      Queue(SetupAnswers);
      // The additional key answers the error report in the cases where the write fails.
      Queue({"x"});
      return RunBody(SetupProgram);
    });
    ASSERT_EQ(run.Skipped + run.Error, "");
    if (c.fits) {
      EXPECT_EQ(run.Status, 0) << run.Screen();
      // Only the first 98 bytes are replaced and a second record stays. For an empty old file the
      // smaller value is 0, which keeps substr from throwing for a start beyond the end.
      EXPECT_EQ(ReadFile("TRVMAIN.CFG"), NewRecord + c.old.substr(std::min<std::size_t>(98, c.old.size())));
    } else {
      EXPECT_EQ(run.Status, 1) << run.Screen();
      EXPECT_NE(run.RowStartingWith(ReportLine("Disk full", "WriteRecord TRVMAIN.CFG")), "") << run.Screen();
      EXPECT_EQ(ReadFile("TRVMAIN.CFG"), c.old);
    }
  }
}

TEST_F(BadFiles, DiskWithNoRoomLeftKeepsTheOldStationFile) {
  // A real full disk: a small tmpfs filled to the last byte. A new record
  // needs room the disk has not; one written over an old record needs none.
  struct Case {
    const char* what;
    std::string old;
    bool fits;
  };
  // An empty file has to grow by 98 bytes, for which there is no room. In the file of two records
  // the bytes to be overwritten already have their space.
  const Case cases[] = {
      {"an empty station file", "", false},
      {"a station file of two records", TwoRecords, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EmptyDirectory();
    WriteFile("TRVMAIN.CFG", c.old);
    WriteWithMode("trvmain", "#!/bin/sh\n", 0755);
    ChildRun run = RunInChild({.FullDisk = true}, [&] {
      Queue(SetupAnswers);
      Queue({"x"});
      return RunBody(SetupProgram);
    });
    if (!run.Skipped.empty()) GTEST_SKIP() << run.Skipped;
    ASSERT_EQ(run.Error, "");
    if (c.fits) {
      EXPECT_EQ(run.Status, 0) << run.Screen();
      // Only the case with 196 old bytes gets here, so cutting at 98 stays within the string. The
      // contents come from what the child's run hands back, not from a new read of the working
      // directory.
      EXPECT_EQ(run.Files["TRVMAIN.CFG"], NewRecord + c.old.substr(98));
    } else {
      EXPECT_EQ(run.Status, 1) << run.Screen();
      EXPECT_NE(run.RowStartingWith(ReportLine("Disk full", "WriteRecord TRVMAIN.CFG")), "") << run.Screen();
      EXPECT_EQ(run.Files["TRVMAIN.CFG"], c.old);
    }
  }
}

TEST_F(BadFiles, MissingSiblingProgramIsNotFound) {
  // The programs directory is the working directory here; neither program is in it.
  WriteFile("QTH.DAT", Prefixes());
  // Without a station file the start-up goes on to trvsetup. The first key is for the start-up and
  // the second for the report that follows when the program is not found.
  Queue({"k", "x"});
  EXPECT_EQ(RunBody(Startup).Status, 1);
  EXPECT_NE(ReportRow(ReportLine("File not found", "RunProgram TRVSETUP")), "");
  EXPECT_TRUE(fs::exists("TRVMAIN.CFG"));
  EXPECT_EQ(fs::file_size("TRVMAIN.CFG"), 0u) << "the start-up created it empty";

  ClearScreen();
  // This half starts from the empty station file that the first one left. With no trvmain in the
  // directory, the questions and the storing succeed and only the hand-over fails.
  Queue(SetupAnswers);
  Queue({"x"});
  EXPECT_EQ(RunBody(SetupProgram).Status, 1);
  EXPECT_NE(ReportRow(ReportLine("File not found", "RunProgram TRVMAIN")), "");
  EXPECT_EQ(ReadFile("TRVMAIN.CFG"), NewRecord) << "the record was stored before the hand-over";
}

}  // namespace tarvek

// trvbeam --local as a script runs it, the clock stopped by libfaketime at a
// known moment: the zone, the local time and its offset at the place and at
// the station in text, CSV and JSON (read back by Python), the local sun
// times with --sun, summer time switching between two seconds, the nautical
// zone at sea, a zone the system's tz database does not hold said so and
// left empty, and a missing ZONES.DAT refused.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "model/records/station_file.h"
#include "tests/rotator/rotator_processes.h"
#include "tests/support/fake_time.h"
#include "tests/support/run_command.h"
#include "tests/support/temp_directory.h"

namespace tarvek {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// 2024-03-05T18:12:00Z: 03:12 on Wednesday in Tokyo, 12:12 on Tuesday in Chicago.
constexpr long March5 = 1709662320;

class TrvbeamLocal : public ::testing::Test {
 protected:
  void SetUp() override {
    if (FakeTimeLibrary().empty()) GTEST_SKIP() << "faketime is not installed";
    fs::copy_file(TARVEK_QTH_DAT, dir.Path() / "QTH.DAT");
    fs::copy_file(TARVEK_ZONES_DAT, dir.Path() / "ZONES.DAT");
    StationRecordBytes station =
        EncodeStationRecord(MakeStationRecord("Op", "W9XYZ", "Chicago", "IL", "USA", 41.93f, 87.82f));
    std::ofstream(dir.Path() / "TRVMAIN.CFG", std::ios::binary)
        .write(reinterpret_cast<const char*>(station.data()), static_cast<std::streamsize>(station.size()));
    unsetenv("TARVEK_UNITS");
  }

  // trvbeam with its clock stopped at the moment (seconds since the epoch).
  // A trvbeam built with AddressSanitizer wants its runtime loaded first;
  // libfaketime before it is fine.
  ProgramRun Run(long long moment, std::vector<std::string> arguments) {
    return RunAt("%s", std::to_string(moment), std::move(arguments));
  }

  // The same, the moment written in the format faketime is told (its own
  // reading of seconds before 1677 wraps round, "%Y-%m-%d %T" does not).
  ProgramRun RunAt(const std::string& format, const std::string& moment, std::vector<std::string> arguments) {
    const char* sanitizer = std::getenv("ASAN_OPTIONS");
    std::vector<std::string> command = {
        "env",
        "LD_PRELOAD=" + FakeTimeLibrary(),
        "TZ=UTC",
        "FAKETIME_FMT=" + format,
        "FAKETIME=" + moment,
        std::string("ASAN_OPTIONS=") + (sanitizer ? std::string(sanitizer) + ":" : "") + "verify_asan_link_order=0",
        TRVBEAM_PROGRAM};
    command.insert(command.end(), arguments.begin(), arguments.end());
    return RunProgram(command, 60s, {.Directory = dir.Path()});
  }

  // The named fields of each row as Python's csv or json module reads them, "|"-separated, a row a line.
  std::string ReadBack(const std::string& format, const std::string& output, const std::string& fields) {
    fs::path file = dir.Path() / ("answer." + format);
    std::ofstream(file, std::ios::binary) << output;
    std::string script = format == "csv"
                             ? "import csv,sys\nrows=csv.DictReader(open(sys.argv[1],newline='',encoding='utf-8'))\n"
                             : "import json,sys\nrows=json.loads(open(sys.argv[1],encoding='utf-8').read())\n";
    script += "for r in rows: print('|'.join(str(r[k]) for k in sys.argv[2].split(',')))\n";
    int status = -1;
    std::string printed = RunCommand({"python3", "-c", script, file.string(), fields}, CommandOutput::Printed, &status);
    EXPECT_EQ(status, 0) << printed;
    fs::remove(file);
    return printed;
  }

  TempDirectory dir{"trvbeam-local"};
};

}  // namespace

TEST_F(TrvbeamLocal, TextGivesTheZoneTheTimeAndTheOffsetAtBothEnds) {
  ProgramRun run = Run(March5, {"--local", "JA1", "VK9L"});
  ASSERT_EQ(run.Status, 0) << run.Errors;
  EXPECT_EQ(run.Errors, "");
  // The columns are as wide as the data files' longest texts: read here
  // with each run of blanks between them as two.
  std::vector<std::string> lines;
  for (std::size_t at = 0, end; (end = run.Out.find('\n', at)) != std::string::npos; at = end + 1) {
    std::string line;
    for (char c : run.Out.substr(at, end - at)) {
      if (!(c == ' ' && line.ends_with("  "))) line += c;
    }
    lines.push_back(line);
  }
  ASSERT_EQ(lines.size(), 2u) << run.Out;
  for (const char* piece : {"JA1  ", "Asia/Tokyo  ", "2024-03-06 03:12 JST  ", "UTC+9  ", "America/Chicago  ",
                            "2024-03-05 12:12 CST  ", "UTC-6"}) {
    EXPECT_NE(lines[0].find(piece), std::string::npos) << piece << " in " << lines[0];
  }
  // Lord Howe keeps half an hour's summer time: +11 in March.
  EXPECT_NE(lines[1].find("Australia/Lord_Howe  2024-03-06 05:12 +11  UTC+11"), std::string::npos) << lines[1];
  EXPECT_TRUE(lines[1].ends_with("America/Chicago  2024-03-05 12:12 CST  UTC-6")) << lines[1];
}

// Each sun time on its own end's clock is the UTC one moved by that end's
// offset (Tokyo's sunrise at 21:05 UTC is 06:05 the next morning there).
TEST_F(TrvbeamLocal, CsvAndJsonGiveEachFieldAndTheSunOnTheLocalClocks) {
  const std::string fields =
      "prefix,place_zone,place_local_time,place_abbreviation,place_utc_offset,station_zone,station_local_time,"
      "station_abbreviation,station_utc_offset,place_sunrise,place_sunrise_local,place_sunset_local,"
      "station_sunrise_local,station_sunset_local";
  const std::string expected =
      "JA1|Asia/Tokyo|2024-03-06T03:12+09:00|JST|+09:00|America/Chicago|2024-03-05T12:12-06:00|CST|-06:00|"
      "2024-03-05T21:05Z|2024-03-06T06:05+09:00|2024-03-05T17:40+09:00|2024-03-05T06:19-06:00|2024-03-05T17:47-06:00\n"
      "9N|Asia/Kathmandu|2024-03-05T23:57+05:45|+0545|+05:45|America/Chicago|2024-03-05T12:12-06:00|CST|-06:00|"
      "2024-03-05T00:39Z|2024-03-05T06:24+05:45|2024-03-05T18:07+05:45|2024-03-05T06:19-06:00|2024-03-05T17:47-06:00\n";
  for (const std::string format : {"csv", "json"}) {
    SCOPED_TRACE(format);
    ProgramRun run = Run(March5, {"--local", "--sun", "--date", "2024-03-05", "--format", format, "JA1", "9N"});
    ASSERT_EQ(run.Status, 0) << run.Errors;
    EXPECT_EQ(ReadBack(format, run.Out, fields), expected);
  }
}

TEST_F(TrvbeamLocal, SummerTimeSwitchesBetweenTwoSeconds) {
  // New York and Chicago on the second Sunday of March 2024: 02:00 local.
  const long newYorkSwitch = 1710054000;  // 2024-03-10T07:00:00Z
  ProgramRun before = Run(newYorkSwitch - 1, {"--local", "--format", "csv", "W2"});
  ProgramRun after = Run(newYorkSwitch, {"--local", "--format", "csv", "W2"});
  const std::string fields = "place_zone,place_local_time,place_abbreviation,station_local_time,station_abbreviation";
  EXPECT_EQ(ReadBack("csv", before.Out, fields),
            "America/New_York|2024-03-10T01:59-05:00|EST|2024-03-10T00:59-06:00|CST\n");
  EXPECT_EQ(ReadBack("csv", after.Out, fields),
            "America/New_York|2024-03-10T03:00-04:00|EDT|2024-03-10T01:00-06:00|CST\n");
  // Europe on its last Sunday of March, at 01:00 UTC.
  const long europeSwitch = 1711846800;  // 2024-03-31T01:00:00Z
  EXPECT_EQ(
      ReadBack("csv", Run(europeSwitch - 1, {"--local", "--format", "csv", "DL"}).Out, "place_zone,place_local_time"),
      "Europe/Berlin|2024-03-31T01:59+01:00\n");
  EXPECT_EQ(ReadBack("csv", Run(europeSwitch, {"--local", "--format", "csv", "DL"}).Out, "place_zone,place_local_time"),
            "Europe/Berlin|2024-03-31T03:00+02:00\n");
}

// A clock past 2262-04-11 or before 1677-09-21 overflows a 64-bit count of
// nanoseconds; the programs read it in seconds and so keep its date, and a
// clock beyond the years 0000 to 9999 is held at their nearer end.
TEST_F(TrvbeamLocal, AClockFarFromNowKeepsItsDate) {
  struct Case {
    const char* Moment;  // as faketime takes it
    const char* Date;
    const char* LocalTime;
  };
  const Case cases[] = {
      {"9999-12-31 23:59:59", "9999-12-31", "10000-01-01T08:59+09:00"},
      {"2300-02-18 00:00:00", "2300-02-18", "2300-02-18T09:00+09:00"},
      {"1600-01-01 00:00:00", "1600-01-01", "1600-01-01T09:18+09:18"},  // Tokyo's local mean time
      {"@1000000000000", "9999-12-31", "10000-01-01T08:59+09:00"},      // the year 33658
      {"@-100000000000", "0000-01-01", "0000-01-01T09:18+09:18"},       // before the year 0
  };
  for (const Case& each : cases) {
    SCOPED_TRACE(each.Moment);
    std::string moment = each.Moment;
    auto run = [&](std::vector<std::string> arguments) {
      return moment.starts_with('@') ? RunAt("%s", moment.substr(1), std::move(arguments))
                                     : RunAt("%Y-%m-%d %T", moment, std::move(arguments));
    };
    ProgramRun local = run({"--local", "--sun", "--format", "csv", "JA1"});
    ASSERT_EQ(local.Status, 0) << local.Errors;
    EXPECT_EQ(ReadBack("csv", local.Out, "date,place_local_time"),
              std::string(each.Date) + "|" + each.LocalTime + "\n");
    // The sun times alone read the same clock.
    ProgramRun sun = run({"--sun", "--format", "csv", "JA1"});
    ASSERT_EQ(sun.Status, 0) << sun.Errors;
    EXPECT_EQ(ReadBack("csv", sun.Out, "date"), std::string(each.Date) + "\n");
  }
}

TEST_F(TrvbeamLocal, AStationAtSeaHasItsNauticalZone) {
  ProgramRun run = Run(March5, {"--local", "--format", "csv", "--station", "30N,40W", "JA1"});
  ASSERT_EQ(run.Status, 0) << run.Errors;
  EXPECT_EQ(ReadBack("csv", run.Out, "station_zone,station_local_time,station_abbreviation,station_utc_offset"),
            "Etc/GMT+3|2024-03-05T15:12-03:00|-03|-03:00\n");
}

TEST_F(TrvbeamLocal, AZoneTheSystemDoesNotKnowIsSaidSoAndLeftEmpty) {
  // A zone file whose every cell is a zone no tz database holds.
  std::string text = "TARVEK zones\nsource test\nstep 10\ncolumns 36\nrows 18\nzones 1\nAsia/Atlantis\n1*36\n";
  for (int row = 1; row < 18; ++row) text += "=\n";
  std::ofstream(dir.Path() / "zones.txt") << text;
  int status = -1;
  std::string packed =
      RunCommand({ZONEPACK_PROGRAM, (dir.Path() / "zones.txt").string(), (dir.Path() / "ZONES.DAT").string()},
                 CommandOutput::Printed, &status);
  ASSERT_EQ(status, 0) << packed;
  ProgramRun csv = Run(March5, {"--local", "--format", "csv", "JA1"});
  EXPECT_EQ(csv.Status, 0);
  EXPECT_EQ(csv.Errors, "trvbeam: the system's tz database has no zone Asia/Atlantis: its local times are left out\n");
  EXPECT_EQ(ReadBack("csv", csv.Out, "place_zone,place_local_time,place_utc_offset,station_zone,station_local_time"),
            "Asia/Atlantis|||Asia/Atlantis|\n");
  ProgramRun json = Run(March5, {"--local", "--format", "json", "JA1"});
  EXPECT_EQ(ReadBack("json", json.Out, "place_zone,place_local_time,station_abbreviation"),
            "Asia/Atlantis|None|None\n");
  ProgramRun textRun = Run(March5, {"--local", "JA1"});
  EXPECT_NE(textRun.Out.find("Asia/Atlantis  not in the system's tz database  -"), std::string::npos) << textRun.Out;
}

// zonepack names the file it was given in its errors, a control byte of the
// name as '?'.
TEST_F(TrvbeamLocal, ZonepackNamesItsInputInErrors) {
  for (const std::string name : {"esc.txt", "odd\x1b[2J.txt"}) {
    SCOPED_TRACE(name);
    std::ofstream(dir.Path() / name) << "TARVEK zones\nsource test\nstep 10\ncolumns 36\nrows 18\nzones 1\nA/B\n2*36\n";
    ProgramRun run = RunProgram({ZONEPACK_PROGRAM, name, "out.DAT"}, 60s, {.Directory = dir.Path()});
    EXPECT_EQ(run.Status, 1);
    std::string shown = name == "esc.txt" ? name : "odd?[2J.txt";
    EXPECT_EQ(run.Errors, "zonepack: " + shown + ":8: zone 2 is not listed\n");
    EXPECT_FALSE(fs::exists(dir.Path() / "out.DAT"));
  }
}

TEST_F(TrvbeamLocal, WithoutAZoneFileNothingIsAnswered) {
  fs::remove(dir.Path() / "ZONES.DAT");
  ProgramRun run = Run(March5, {"--local", "JA1"});
  EXPECT_EQ(run.Status, 2);
  EXPECT_EQ(run.Out, "");
  EXPECT_EQ(run.Errors, "trvbeam: ZONES.DAT: it is missing\n");
  // Without --local the zone file is never looked for.
  EXPECT_EQ(Run(March5, {"JA1"}).Status, 0);
}

}  // namespace tarvek

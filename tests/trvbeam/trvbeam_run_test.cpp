// trvbeam run as a script or a logger runs it: in a directory with the
// supplied QTH.DAT, the Chicago station and the packaged country file. Its
// CSV and JSON read back by Python give exactly the printed values; exit
// statuses and one-line messages; nothing written into the directory; a
// header only on a terminal; --turn on hamlib's dummy rotator behind a real
// rotctld.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "model/records/prefix_file.h"
#include "model/records/station_file.h"
#include "tests/rotator/rotator_processes.h"
#include "tests/support/run_command.h"
#include "tests/support/temp_directory.h"

namespace tarvek {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

class TrvbeamRun : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::copy_file(TARVEK_QTH_DAT, dir.Path() / "QTH.DAT");
    fs::copy_file(TARVEK_COUNTRY_FILE, dir.Path() / "CTY.DAT");
    StationRecordBytes station =
        EncodeStationRecord(MakeStationRecord("Op", "W9XYZ", "Chicago", "IL", "USA", 41.93f, 87.82f));
    std::ofstream(dir.Path() / "TRVMAIN.CFG", std::ios::binary)
        .write(reinterpret_cast<const char*>(station.data()), static_cast<std::streamsize>(station.size()));
    unsetenv("TARVEK_UNITS");
  }

  ProgramRun Run(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), TRVBEAM_PROGRAM);
    return RunProgram(arguments, 60s, {.Directory = dir.Path()});
  }

  std::set<std::string> Listing() const {
    std::set<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(dir.Path())) {
      names.insert(entry.path().filename().string() + " " +
                   std::to_string(entry.is_regular_file() ? entry.file_size() : 0));
    }
    return names;
  }

  TempDirectory dir{"trvbeam-run"};
};

// Python reads the answer back; what it finds is printed again as text that
// the test compares with what trvbeam printed.
std::string ReadBackWithPython(const std::string& format, const fs::path& file) {
  const std::string script =
      format == "csv"
          ? "import csv,sys\n"
            "rows=list(csv.reader(open(sys.argv[1],newline='',encoding='utf-8')))\n"
            "print(len(rows)-1)\n"
            "for r in rows[1:]: print('|'.join(r))\n"
          : "import json,sys\n"
            "data=json.loads(open(sys.argv[1],encoding='utf-8').read())\n"
            "print(len(data))\n"
            "for o in data: print('|'.join(str(o[k]) if not isinstance(o[k],bool) else '?' for k in "
            "['query','prefix','place','bearing','range','long_bearing','long_range','unit','path','call','country',"
            "'answered_by','place_sunrise','station_sunset']))\n"
            "assert all(isinstance(o['bearing'],int) and isinstance(o['range'],int) for o in data)\n";
  int status = -1;
  std::string output = RunCommand({"python3", "-c", script, file.string()}, CommandOutput::Printed, &status);
  EXPECT_EQ(status, 0) << output;
  return output;
}

}  // namespace

// The three formats answer the same places with the same numbers; Python's
// csv and json modules read back exactly what was printed.
TEST_F(TrvbeamRun, CsvAndJsonReadBackAsPrinted) {
  const std::vector<std::string> whats = {"W6", "DJ1ABC", "K6ABC", "F/DJ1ABC", "90-90", "W1AW/KG4"};
  std::vector<std::string> arguments = {"--sun", "--date", "2024-06-21"};
  arguments.insert(arguments.end(), whats.begin(), whats.end());

  std::vector<std::string> csvArguments = arguments;
  csvArguments.insert(csvArguments.begin(), {"--format", "csv"});
  ProgramRun csv = Run(csvArguments);
  ASSERT_EQ(csv.Status, 0) << csv.Errors;
  EXPECT_EQ(csv.Errors, "");
  std::vector<std::string> jsonArguments = arguments;
  jsonArguments.insert(jsonArguments.begin(), {"--format", "json"});
  ProgramRun json = Run(jsonArguments);
  ASSERT_EQ(json.Status, 0) << json.Errors;

  // RFC 4180: a header row, CR LF line ends, a field with a comma quoted.
  ASSERT_TRUE(
      csv.Out.starts_with("query,prefix,place,bearing,range,long_bearing,long_range,unit,path,call,country,"
                          "answered_by,date,place_sun,place_sunrise,place_sunset,station_sun,station_sunrise,"
                          "station_sunset\r\n"))
      << csv.Out;
  EXPECT_NE(csv.Out.find("W6,W6,\"United States: Los Angeles, CA\",262,1733,82,23149,mi,directions,,,,2024-06-21,"
                         "rises and sets,2024-06-21T12:42Z,2024-06-21T03:08Z,rises and sets,2024-06-21T10:16Z,"
                         "2024-06-21T01:30Z\r\n"),
            std::string::npos)
      << csv.Out;
  EXPECT_NE(csv.Out.find("K6ABC,W6,\"United States: Los Angeles, CA\",262,1733,82,23149,mi,directions,K6ABC,"),
            std::string::npos)
      << csv.Out;

  fs::path csvFile = dir.Path() / "answer.csv";
  std::ofstream(csvFile, std::ios::binary) << csv.Out;
  fs::path jsonFile = dir.Path() / "answer.json";
  std::ofstream(jsonFile, std::ios::binary) << json.Out;
  std::string fromCsv = ReadBackWithPython("csv", csvFile);
  std::string fromJson = ReadBackWithPython("json", jsonFile);
  ASSERT_FALSE(fromCsv.empty());
  // W6, DJ1ABC, K6ABC, F/DJ1ABC, the two places at 90 degrees, W1AW/KG4.
  EXPECT_EQ(fromCsv.substr(0, 2), "7\n") << fromCsv;
  // Field by field the same: the CSV's row (its first 12 fields, the place's
  // sunrise and the station's sunset) is the JSON object's; JSON's null for
  // a field that is empty in the CSV.
  std::vector<std::string> csvLines, jsonLines;
  for (std::size_t at = 0, end; (end = fromCsv.find('\n', at)) != std::string::npos; at = end + 1)
    csvLines.push_back(fromCsv.substr(at, end - at));
  for (std::size_t at = 0, end; (end = fromJson.find('\n', at)) != std::string::npos; at = end + 1)
    jsonLines.push_back(fromJson.substr(at, end - at));
  ASSERT_EQ(csvLines.size(), jsonLines.size());
  for (std::size_t i = 1; i < csvLines.size(); ++i) {
    std::vector<std::string> fields;
    std::string line = csvLines[i];
    for (std::size_t at = 0;;) {
      std::size_t bar = line.find('|', at);
      fields.push_back(line.substr(at, bar - at));
      if (bar == std::string::npos) break;
      at = bar + 1;
    }
    ASSERT_EQ(fields.size(), 19u) << line;
    std::string expected;
    for (int f : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 14, 18}) {
      std::string value = fields[static_cast<std::size_t>(f)];
      if (value.empty() && (f >= 9)) value = "None";
      expected += (expected.empty() ? "" : "|") + value;
    }
    EXPECT_EQ(jsonLines[i], expected);
  }
}

// 0 when every WHAT was answered, 1 when some found nothing (named on
// standard error, the others answered), 2 for a usage fault, a station or a
// QTH.DAT that cannot serve, 3 for the rotator; each message one line
// "trvbeam: ...". Nothing is ever written into the directory.
TEST_F(TrvbeamRun, ExitStatusesAndMessages) {
  std::set<std::string> before = Listing();
  struct Case {
    std::vector<std::string> arguments;
    int status;
    std::string errorStart;  // "" for none
    bool answers;
  };
  const Case cases[] = {
      {{"W6"}, 0, "", true},
      {{"W6", "QQ1QQ"}, 1, "trvbeam: QQ1QQ: no country found (CTY.DAT ", true},
      {{"190-195"}, 1, "trvbeam: 190-195: Bearings 190 to 195 degrees: no prefixes", false},
      {{"360"}, 2, "trvbeam: 360: bearings are 0 to 359", false},
      {{"--format", "xml", "W6"}, 2, "trvbeam: --format takes text, csv or json", false},
      {{"--station", "95,0", "W6"}, 2, "trvbeam: the latitude must lie between -90 and 90", false},
      {{"--station", "41.93N,87.82N", "W6"}, 2, "trvbeam: the longitude takes W or E, not N: \"87.82N\"", false},
      {{"--station", "41.93E,87.82W", "W6"}, 2, "trvbeam: the latitude takes N or S, not E: \"41.93E\"", false},
      {{"--turn", "250-290"}, 2, "trvbeam: 250-290: 40 places, not one; name one place or one bearing", false},
      {{"--turn", "W"}, 2, "trvbeam: W: 10 places, not one; name one place or one bearing to turn to", false},
      {{"--turn", "QQ1QQ"}, 1, "trvbeam: QQ1QQ: no country found", false},
      {{"--turn", "W6"}, 3, "trvbeam: no rotator: there is no ROTATOR.CFG here, or it names none", false},
      {{"--xyz=1"}, 2, "trvbeam: unknown option --xyz (try --help)", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments.back());
    ProgramRun run = Run(c.arguments);
    EXPECT_EQ(run.Status, c.status) << run.Errors;
    if (c.errorStart.empty()) {
      EXPECT_EQ(run.Errors, "");
    } else {
      EXPECT_TRUE(run.Errors.starts_with(c.errorStart)) << run.Errors;
      EXPECT_EQ(std::count(run.Errors.begin(), run.Errors.end(), '\n'), 1) << run.Errors;
    }
    EXPECT_EQ(!run.Out.empty(), c.answers) << run.Out;
  }

  // The blanks round a WHAT are no part of it, as at the lookup's prompt.
  EXPECT_EQ(Run({" W6 "}).Out, Run({"W6"}).Out);
  // --help and --version answer whatever TARVEK_UNITS holds.
  setenv("TARVEK_UNITS", "furlongs", 1);
  ProgramRun version = Run({"--version"});
  unsetenv("TARVEK_UNITS");
  EXPECT_EQ(version.Status, 0) << version.Errors;
  // A closed standard output is a fault, not an answer written elsewhere
  // (the next file opened would take its number).
  std::string closed =
      RunCommand({"sh", "-c", "cd '" + dir.Path().string() + "' && " TRVBEAM_PROGRAM " W6 2>&1 >&-; echo status $?"},
                 CommandOutput::Printed);
  EXPECT_EQ(closed, "trvbeam: the answer cannot be written\nstatus 2\n");
  // A country file that cannot serve: each callsign is named with the reason.
  fs::rename(dir.Path() / "CTY.DAT", dir.Path() / "CTY.KEEP");
  fs::create_directory(dir.Path() / "CTY.DAT");
  ProgramRun noCountries = Run({"DJ1ABC", "W6", "VK2ABC"});
  EXPECT_EQ(noCountries.Status, 1);
  EXPECT_EQ(noCountries.Errors,
            "trvbeam: DJ1ABC: the country file was found but not used: it is a directory\n"
            "trvbeam: VK2ABC: the country file was found but not used: it is a directory\n");
  fs::remove(dir.Path() / "CTY.DAT");
  fs::rename(dir.Path() / "CTY.KEEP", dir.Path() / "CTY.DAT");
  before = Listing();

  // A station file that cannot serve and a missing QTH.DAT: status 2, and
  // neither file is made; a QTH.DAT without a record answers nothing.
  fs::remove(dir.Path() / "TRVMAIN.CFG");
  ProgramRun noStation = Run({"W6"});
  EXPECT_EQ(noStation.Status, 2);
  EXPECT_EQ(noStation.Errors, "trvbeam: TRVMAIN.CFG does not exist; start trvsetup to enter your station\n");
  std::ofstream(dir.Path() / "QTH.DAT", std::ios::trunc).close();
  ProgramRun emptyList = Run({"--station", "EN61"});
  EXPECT_EQ(emptyList.Status, 1);
  EXPECT_EQ(emptyList.Errors, "trvbeam: QTH.DAT: it holds no prefix\n");
  fs::remove(dir.Path() / "QTH.DAT");
  ProgramRun noPrefixes = Run({"--station", "EN61", "W6"});
  EXPECT_EQ(noPrefixes.Status, 2);
  EXPECT_EQ(noPrefixes.Errors, "trvbeam: QTH.DAT: it is missing\n");
  EXPECT_FALSE(fs::exists(dir.Path() / "TRVMAIN.CFG"));
  EXPECT_FALSE(fs::exists(dir.Path() / "QTH.DAT"));
  before.erase("TRVMAIN.CFG 98");
  for (auto it = before.begin(); it != before.end();) it = it->starts_with("QTH.DAT ") ? before.erase(it) : ++it;
  EXPECT_EQ(Listing(), before);
}

// A WHAT that found nothing is named as typed, on one line, whatever bytes
// it holds: an escape, CR or LF, a byte of no character become '?', so that
// nothing of it reaches the terminal as a control; letters keep their case.
// A slash with nothing on one side is no callsign.
TEST_F(TrvbeamRun, MessagesNameTheWhatPrintableOnOneLine) {
  const std::pair<std::string, std::string> cases[] = {
      {"\x1b[31mRED", "trvbeam: ?[31mRED: no country found (CTY.DAT "},
      {"W6\r", "trvbeam: W6?: no country found (CTY.DAT "},
      {"DJ1ABC\n", "trvbeam: DJ1ABC?: no country found (CTY.DAT "},
      {"w6?X", "trvbeam: w6?X: no country found (CTY.DAT "},
      {"dJ1ABC?", "trvbeam: dJ1ABC?: no country found (CTY.DAT "},
      {"K\xc3\xb6ln", "trvbeam: K\xc3\xb6ln: no country found (CTY.DAT "},
      {"\xc2\x9b"
       "31m",
       "trvbeam: ?31m: no country found (CTY.DAT "},
      {"W6/", "trvbeam: W6/: no country found (CTY.DAT "},
      {"/W6ABC", "trvbeam: /W6ABC: no country found (CTY.DAT "},
      {"\xe2\x80\xae"
       "ABC",
       "trvbeam: ?ABC: no country found (CTY.DAT "},  // U+202E turns no text round
  };
  for (const auto& [what, start] : cases) {
    SCOPED_TRACE(what);
    ProgramRun run = Run({what});
    EXPECT_EQ(run.Status, 1);
    EXPECT_EQ(run.Out, "");
    EXPECT_TRUE(run.Errors.starts_with(start)) << run.Errors;
    ASSERT_FALSE(run.Errors.empty());
    EXPECT_EQ(run.Errors.find_first_of("\x1b\r\x9b"), std::string::npos);
    EXPECT_EQ(run.Errors.find('\n'), run.Errors.size() - 1) << "one line";
  }
}

// A long query is cut with "..." at 60 characters; its reason is always
// said whole after it (a call is cut, never the reason).
TEST_F(TrvbeamRun, ALongQueryIsCutAndItsReasonKeptWhole) {
  const std::string date = " (CTY.DAT ";
  for (std::size_t length : {40, 41, 55, 60, 61, 200}) {
    std::string what = "W6/" + std::string(length - 3, 'A');
    SCOPED_TRACE(length);
    ProgramRun run = Run({what});
    EXPECT_EQ(run.Status, 1);
    std::string shown = length <= 60 ? what : what.substr(0, 57) + "...";
    EXPECT_TRUE(run.Errors.starts_with("trvbeam: " + shown + ": no country found" + date)) << run.Errors;
    EXPECT_EQ(run.Errors.find('\n'), run.Errors.size() - 1) << "one line";
    EXPECT_EQ(run.Errors.back(), '\n');
    EXPECT_EQ(run.Errors[run.Errors.size() - 2], ')') << run.Errors;
  }
}

// A row of QTH.DAT that is no place on the globe (beyond a pole, or a
// latitude of 1e308, a longitude beyond 180) is "no position" with no
// figures in every form.
TEST_F(TrvbeamRun, ARowOffTheGlobeHasNoFigures) {
  std::string rows;
  for (const PrefixRecord& record : std::vector<PrefixRecord>{{"X1", "Beyond the pole", 91, 10},
                                                              {"X2", "Far beyond", 1e308, 10},
                                                              {"X3", "Here and now", 41, 87},
                                                              {"X4", "Far west", 10, 1e308},
                                                              {"X5", "Once round", 10, 540},
                                                              {"X6", "A degree over", 10, -181}}) {
    PrefixRecordBytes bytes = EncodePrefixRecord(record);
    rows.append(bytes.begin(), bytes.end());
  }
  std::ofstream(dir.Path() / "QTH.DAT", std::ios::binary | std::ios::trunc) << rows;
  ProgramRun csv = Run({"--format", "csv", "X"});
  EXPECT_EQ(csv.Status, 0) << csv.Errors;
  EXPECT_NE(csv.Out.find("\r\nX,X1,Beyond the pole,,,,,mi,no position,,,\r\n"), std::string::npos) << csv.Out;
  EXPECT_NE(csv.Out.find("\r\nX,X2,Far beyond,,,,,mi,no position,,,\r\n"), std::string::npos) << csv.Out;
  EXPECT_NE(csv.Out.find("\r\nX,X3,Here and now,"), std::string::npos) << csv.Out;
  for (const char* row : {"X,X4,Far west,", "X,X5,Once round,", "X,X6,A degree over,"}) {
    EXPECT_NE(csv.Out.find("\r\n" + std::string(row) + ",,,,mi,no position,,,\r\n"), std::string::npos)
        << row << csv.Out;
  }
  ProgramRun json = Run({"--format", "json", "X1"});
  EXPECT_NE(json.Out.find("\"bearing\": null, \"range\": null, \"long_bearing\": null, \"long_range\": null"),
            std::string::npos)
      << json.Out;
  EXPECT_EQ(Run({"X2"}).Out, "X2  Far beyond\n");
  // Nor does it lie in any sector.
  ProgramRun sector = Run({"--format", "csv", "0-359"});
  for (const char* prefix : {"X1", "X4", "X5", "X6"}) EXPECT_EQ(sector.Out.find(prefix), std::string::npos) << prefix;
}

// The header line only where a person reads: on a terminal (script gives
// trvbeam one), not in a pipe; kilometres with --km or TARVEK_UNITS. The
// columns are as wide as QTH.DAT's prefixes and places and the figures'
// largest values, whatever is answered, so that each line is written as it
// is answered: W6's line alone is its line among all of W's.
TEST_F(TrvbeamRun, AHeaderOnATerminalAndKilometres) {
  ProgramRun piped = Run({"W6"});
  const std::string line = "W6    United States: Los Angeles, CA               262   1733   82  23149\n";
  EXPECT_EQ(piped.Out, line);
  // The long path is the rest of the circle's exact length, its fraction dropped.
  EXPECT_TRUE(Run({"1S"}).Out.ends_with("  333   8597  153  16286\n"));
  ProgramRun all = Run({"W"});
  EXPECT_NE(all.Out.find("\n" + line), std::string::npos) << all.Out;
  std::string onTerminal = RunCommand(
      {"sh", "-c", "cd '" + dir.Path().string() + "' && script -q -c '" TRVBEAM_PROGRAM " --km W6' /dev/null"},
      CommandOutput::Printed);
  EXPECT_NE(onTerminal.find("PREFIX  PLACE"), std::string::npos) << onTerminal;
  EXPECT_NE(onTerminal.find("W6      United States: Los Angeles, CA                   262   2790    82    37255"),
            std::string::npos)
      << onTerminal;
  setenv("TARVEK_UNITS", "km", 1);
  ProgramRun km = Run({"W6"});
  unsetenv("TARVEK_UNITS");
  EXPECT_EQ(km.Out, "W6    United States: Los Angeles, CA               262   2790   82  37255\n");
}

// --turn turns hamlib's dummy rotator behind a real rotctld to the one place
// and prints where it stands; rotctl reads it back. A daemon that is gone is
// a rotator fault, status 3, one line.
TEST_F(TrvbeamRun, TurnTurnsTheRotatorAndWaitsForIt) {
  RotctldDaemon daemon("min_az=-180,max_az=180");
  ASSERT_TRUE(daemon.Running());
  std::ofstream(dir.Path() / "ROTATOR.CFG") << "2 " << daemon.Address() << "\n";
  ProgramRun turned = Run({"--turn", "W6"});
  EXPECT_EQ(turned.Status, 0) << turned.Errors;
  EXPECT_NE(turned.Out.find("Rotator: sent 262 degrees (as -98), stands at 262"), std::string::npos) << turned.Out;
  std::optional<double> azimuth = ReadBackAzimuth(daemon.Address());
  ASSERT_TRUE(azimuth.has_value());
  EXPECT_NEAR(*azimuth, -98, 2.0);

  // A bearing by itself is turned to, its long path the other way round;
  // there is no place to show.
  ProgramRun bearing = Run({"--turn", "135"});
  EXPECT_EQ(bearing.Status, 0) << bearing.Errors;
  EXPECT_TRUE(bearing.Out.starts_with("Rotator: sent 135 degrees")) << bearing.Out;
  EXPECT_NE(bearing.Out.find("stands at 135"), std::string::npos) << bearing.Out;
  ProgramRun backBearing = Run({"--format", "json", "--turn-long", "L315"});
  EXPECT_EQ(backBearing.Status, 0) << backBearing.Errors;
  EXPECT_EQ(backBearing.Out, "[]\n");
  EXPECT_NE(backBearing.Errors.find("stands at 135"), std::string::npos) << backBearing.Errors;

  // Israel's long path, 226 degrees: some 36 degrees on for the dummy.
  ProgramRun longPath = Run({"--turn-long", "4X"});
  EXPECT_EQ(longPath.Status, 0) << longPath.Errors;
  EXPECT_NE(longPath.Out.find("stands at 226"), std::string::npos) << longPath.Out;

  // G names the stored G, though GD, GI and others begin with it; beside
  // JSON, where the rotator stands goes to standard error, and the JSON
  // stays what json.loads reads. England's long path is some 4 degrees on.
  ProgramRun json = Run({"--format", "json", "--turn-long", "G"});
  EXPECT_EQ(json.Status, 0) << json.Errors;
  EXPECT_TRUE(json.Out.starts_with("[\n  {\"query\": \"G\", \"prefix\": \"G\",")) << json.Out;
  EXPECT_TRUE(json.Out.ends_with("}\n]\n")) << json.Out;
  EXPECT_TRUE(json.Errors.starts_with("trvbeam: Rotator: sent ")) << json.Errors;

  daemon.Kill();
  ProgramRun gone = Run({"--turn", "W6"});
  EXPECT_EQ(gone.Status, 3);
  EXPECT_TRUE(gone.Errors.starts_with("trvbeam: ")) << gone.Errors;
  EXPECT_EQ(std::count(gone.Errors.begin(), gone.Errors.end(), '\n'), 1) << gone.Errors;
}

}  // namespace tarvek

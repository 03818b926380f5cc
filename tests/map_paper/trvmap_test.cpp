// trvmap as a user runs it: in a working directory with the station file,
// the prefix list and the world, its files, its one-line refusals and their
// exit statuses, and its printing through lp (a stand-in that fails, and a
// real CUPS scheduler with a PDF queue).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "model/records/prefix_file.h"
#include "model/records/station_file.h"
#include "tests/support/fake_lp.h"
#include "tests/support/private_cups.h"
#include "tests/support/run_command.h"
#include "tests/support/temp_directory.h"

namespace tarvek {

namespace fs = std::filesystem;

namespace {

struct ToolRun {
  int Status = -1;
  std::string Out;
  std::string Err;
};

class Trvmap : public ::testing::Test {
 protected:
  void SetUp() override {
    StationRecordBytes station =
        EncodeStationRecord(MakeStationRecord("Op", "W9XYZ", "Chicago", "IL", "USA", 41.93f, 87.82f));
    place.Write("TRVMAIN.CFG", std::string(station.begin(), station.end()));
    fs::copy_file(TARVEK_QTH_DAT, place / "QTH.DAT");
    fs::copy_file(TARVEK_WORLD_DAT, place / "WORLD.DAT");
  }

  // Runs trvmap in the working directory with the arguments and, before
  // them in its environment, the variables given ("NAME=value").
  ToolRun RunTrvmap(const std::vector<std::string>& arguments, const std::vector<std::string>& variables = {}) {
    pid_t child = StartTrvmap(arguments, variables);
    int status = 0;
    waitpid(child, &status, 0);
    ToolRun run;
    run.Status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.Out = ReadWholeFile(place / ".out");
    run.Err = ReadWholeFile(place / ".err");
    fs::remove(place / ".out");
    fs::remove(place / ".err");
    return run;
  }

  pid_t StartTrvmap(const std::vector<std::string>& arguments, const std::vector<std::string>& variables) {
    fs::path out = place / ".out";
    fs::path err = place / ".err";
    pid_t child = fork();
    if (child == 0) {
      if (chdir(place.Path().c_str()) != 0) _exit(126);
      int outFd = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      int errFd = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      int nullFd = open("/dev/null", O_RDONLY);
      dup2(nullFd, 0);
      dup2(outFd, 1);
      dup2(errFd, 2);
      for (const std::string& variable : variables) putenv(const_cast<char*>(variable.c_str()));
      std::vector<char*> argv{const_cast<char*>(TRVMAP_PROGRAM)};
      for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
      argv.push_back(nullptr);
      execv(argv[0], argv.data());
      _exit(127);
    }
    return child;
  }

  // The names in the working directory.
  std::vector<std::string> Names() {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(place.Path())) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  TempDirectory place{"tarvek-trvmap-"};
};

std::string PdfInfo(const fs::path& pdf, const std::string& field) {
  std::istringstream lines(RunCommand({"pdfinfo", pdf.string()}, CommandOutput::OutOnly));
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind(field + ":", 0) == 0) return line.substr(line.find_first_not_of(' ', field.size() + 1));
  }
  return "";
}

const std::vector<std::string> DataFiles = {"QTH.DAT", "TRVMAIN.CFG", "WORLD.DAT"};

}  // namespace

TEST_F(Trvmap, WritesTheMapAsItsEndingSays) {
  ToolRun run = RunTrvmap({});
  ASSERT_EQ(run.Status, 0) << run.Err;
  EXPECT_EQ(run.Out + run.Err, "");
  EXPECT_EQ(PdfInfo(place / "TRVMAP.PDF", "Pages"), "1");
  ASSERT_EQ(RunTrvmap({"-o", "map.png", "--paper", "letter"}).Status, 0);
  EXPECT_EQ(ReadWholeFile(place / "map.png").substr(1, 3), "PNG");
  ASSERT_EQ(RunTrvmap({"-o", "map.svg", "--km", "--night", "2024-06-20T12:00Z"}).Status, 0);
  std::string svg = ReadWholeFile(place / "map.svg");
  EXPECT_NE(svg.find("<svg"), std::string::npos);
  // The title block names the station as the printed listing's cover does.
  std::string text = RunCommand({"pdftotext", (place / "TRVMAP.PDF").string(), "-"}, CommandOutput::OutOnly);
  EXPECT_NE(text.find("Op W9XYZ Chicago IL USA"), std::string::npos) << text;
  EXPECT_NE(text.find("Located at 41.93 Degrees N 87.82 Degrees W"), std::string::npos) << text;
  EXPECT_NE(text.find("GSHHG 2.3.7"), std::string::npos);
}

// An option's value after "=" is the value as the next argument: the same
// paper and the same moment, the same picture.
TEST_F(Trvmap, TakesAValueAfterAnEqualsSignAsAfterABlank) {
  ASSERT_EQ(RunTrvmap({"-o", "apart.png", "--paper", "letter", "--night", "2024-06-20T12:00Z"}).Status, 0);
  ToolRun joined = RunTrvmap({"-o", "joined.png", "--paper=letter", "--night=2024-06-20T12:00Z"});
  ASSERT_EQ(joined.Status, 0) << joined.Err;
  ASSERT_EQ(RunTrvmap({"-o", "day.png", "--paper=letter"}).Status, 0);
  std::string apart = ReadWholeFile(place / "apart.png");
  EXPECT_EQ(ReadWholeFile(place / "joined.png"), apart);
  EXPECT_NE(ReadWholeFile(place / "day.png"), apart) << "the night was drawn";
  // --output is -o's long name.
  ASSERT_EQ(RunTrvmap({"--output", "long.png", "--paper=letter", "--night=2024-06-20T12:00Z"}).Status, 0);
  ASSERT_EQ(RunTrvmap({"--output=joined-long.png", "--paper=letter", "--night=2024-06-20T12:00Z"}).Status, 0);
  EXPECT_EQ(ReadWholeFile(place / "long.png"), apart);
  EXPECT_EQ(ReadWholeFile(place / "joined-long.png"), apart);
  ASSERT_EQ(RunTrvmap({"-o", "a4.png", "--paper=a4"}).Status, 0);
  // The width and height in the PNG's header: the paper was taken.
  EXPECT_NE(ReadWholeFile(place / "a4.png").substr(16, 8), apart.substr(16, 8));
  ToolRun wrong = RunTrvmap({"--paper=a13"});
  EXPECT_EQ(wrong.Status, 2);
  EXPECT_EQ(
      wrong.Err,
      "trvmap: --paper takes a paper libpaper knows (a4, letter, a3, a2, a1, tabloid, ledger, legal; paperconf -a "
      "lists them), not \"a13\" (try --help)\n");
  // The new options alike.
  ASSERT_EQ(RunTrvmap({"--station", "JO62qm", "--path", "DL", "--grid", "--size", "640x480", "-o", "apart.svg"}).Status,
            0);
  ASSERT_EQ(RunTrvmap({"--station=JO62qm", "--path=DL", "--grid", "--size=640x480", "-o", "joined.svg"}).Status, 0);
  EXPECT_EQ(ReadWholeFile(place / "joined.svg"), ReadWholeFile(place / "apart.svg"));
}

// The station file and QTH.DAT hold PC characters, as trvsetup stores what
// is typed: the map draws their glyphs, an accent and a control byte alike.
TEST_F(Trvmap, PcCharactersOfTheFilesAreDrawnAsTheirGlyphs) {
  StationRecordBytes station = EncodeStationRecord(
      MakeStationRecord("J\x81rgen \x1b", "DL1ABC", "K\x94ln", "NW", "Deutschland", 50.94f, -6.96f));
  place.Write("TRVMAIN.CFG", std::string(station.begin(), station.end()));
  PrefixRecordBytes prefix = EncodePrefixRecord({"\x8eX", "Caf\x82 place", 10, 10});
  place.Write("QTH.DAT", std::string(prefix.begin(), prefix.end()));
  ToolRun run = RunTrvmap({});
  ASSERT_EQ(run.Status, 0) << run.Err;
  std::string text = RunCommand({"pdftotext", (place / "TRVMAP.PDF").string(), "-"}, CommandOutput::OutOnly);
  EXPECT_NE(text.find("J\u00fcrgen \u2190 DL1ABC K\u00f6ln NW Deutschland"), std::string::npos) << text;
  EXPECT_NE(text.find("\u00c4X"), std::string::npos) << text;
  EXPECT_NE(text.find("1 prefix, a dot with its prefix beside it."), std::string::npos) << text;
}

// Each fault is one line on standard error and a status that is not 0, and
// nothing is left behind: no map, half or whole, and no station file made.
TEST_F(Trvmap, FaultsAreOneLineAndLeaveNothingBehind) {
  struct Case {
    const char* Name;
    std::vector<std::string> Arguments;
    std::vector<std::string> Variables;
    std::function<void(const fs::path&)> Prepare;
    int Status;
    std::string Line;
  };
  auto remove = [](const char* name) { return [name](const fs::path& place) { fs::remove(place / name); }; };
  const Case cases[] = {
      {"no station file",
       {},
       {},
       remove("TRVMAIN.CFG"),
       1,
       "trvmap: TRVMAIN.CFG does not exist; start trvsetup to enter your station"},
      {"a station file of no record",
       {},
       {},
       [](const fs::path& place) { fs::resize_file(place / "TRVMAIN.CFG", 97); },
       1,
       "trvmap: TRVMAIN.CFG holds no station; start trvsetup to enter it"},
      {"no prefix list", {}, {}, remove("QTH.DAT"), 1, "trvmap: QTH.DAT: it is missing"},
      {"no world", {}, {}, remove("WORLD.DAT"), 1, "trvmap: WORLD.DAT: it is missing"},
      {"a directory as the output",
       {"-o", "maps.pdf"},
       {},
       [](const fs::path& place) { fs::create_directory(place / "maps.pdf"); },
       1,
       "trvmap: cannot write maps.pdf: it is a directory"},
      {"an ending that names no format",
       {"-o", "map.jpg"},
       {},
       nullptr,
       1,
       "trvmap: map.jpg: the file's ending names no format (.pdf, .png or .svg)"},
      {"a device, which has no ending",
       {"-o", "/dev/full"},
       {},
       nullptr,
       1,
       "trvmap: /dev/full: the file's ending names no format (.pdf, .png or .svg); for a device, give a link to it "
       "that ends so (ln -s /dev/stdout map.pdf)"},
      {"a moment that is none",
       {"--night", "2024-13-01T00:00Z"},
       {},
       nullptr,
       2,
       "trvmap: --night takes a moment as YYYY-MM-DDTHH:MMZ, not \"2024-13-01T00:00Z\" (try --help)"},
      {"a paper of no known size",
       {"--paper", "a13"},
       {},
       nullptr,
       2,
       "trvmap: --paper takes a paper libpaper knows (a4, letter, a3, a2, a1, tabloid, ledger, legal; paperconf -a "
       "lists them), not \"a13\" (try --help)"},
      {"a paper too small for the map",
       {"--paper", "A10"},
       {},
       nullptr,
       2,
       "trvmap: --paper \"a10\" (26 x 37 mm) is too small for the map (try --help)"},
      {"a picture's size that is none",
       {"--size", "1920by1080", "-o", "map.png"},
       {},
       nullptr,
       2,
       "trvmap: --size takes WIDTHxHEIGHT in pixels, each side 240 to 8192 (1920x1080), not \"1920by1080\" (try "
       "--help)"},
      {"a picture too small",
       {"--size", "100x100", "-o", "map.png"},
       {},
       nullptr,
       2,
       "trvmap: --size takes WIDTHxHEIGHT in pixels, each side 240 to 8192 (1920x1080), not \"100x100\" (try "
       "--help)"},
      {"a picture's size for a PDF",
       {"--size", "1920x1080"},
       {},
       nullptr,
       2,
       "trvmap: --size draws a picture: give -o FILE.png or FILE.svg (a PDF takes --paper) (try --help)"},
      {"a picture's size with a paper",
       {"--size", "1920x1080", "--paper", "a3", "-o", "map.png"},
       {},
       nullptr,
       2,
       "trvmap: --size and --paper do not go together: a picture has no paper (try --help)"},
      {"a station that is none",
       {"--station", "95,10"},
       {},
       nullptr,
       2,
       "trvmap: the latitude must lie between -90 and 90 (try --help)"},
      {"a path to many places",
       {"--path", "W"},
       {},
       nullptr,
       1,
       "trvmap: --path \"W\" names 10 prefixes; give one whole, or a callsign"},
      {"a path to a bearing",
       {"--path", "270"},
       {},
       nullptr,
       2,
       "trvmap: --path takes a prefix or a callsign, not a bearing: \"270\" (try --help)"},
      {"another unit",
       {},
       {"TARVEK_UNITS=furlongs"},
       nullptr,
       2,
       "trvmap: TARVEK_UNITS takes km or miles, not \"furlongs\""},
      {"an option it does not take", {"--bogus"}, {}, nullptr, 2, "trvmap: unknown option --bogus (try --help)"},
      {"a system paper too small for the map",
       {},
       {"PAPERSIZE=a10"},
       nullptr,
       1,
       "trvmap: the system's paper \"a10\" (26 x 37 mm) is too small for the map; give --paper a4 or letter"},
      {"a system paper of no known size",
       {},
       {"PAPERSIZE=bogus"},
       nullptr,
       1,
       "trvmap: the system's paper \"bogus\" is no size libpaper knows; give --paper a4 or letter"},
      {"a system paper named with controls",
       {},
       {"PAPERSIZE=\x1b[2Jbogus\n"},
       nullptr,
       1,
       "trvmap: the system's paper \"?[2Jbogus?\" is no size libpaper knows; give --paper a4 or letter"},
      {"a world file of gigabytes",
       {},
       {},
       [](const fs::path& place) { fs::resize_file(place / "WORLD.DAT", std::uintmax_t{4} << 30); },
       1,
       "trvmap: WORLD.DAT: it is too large to be a world file"},
      {"a FIFO as the station file",
       {},
       {},
       [](const fs::path& place) {
         fs::remove(place / "TRVMAIN.CFG");
         mkfifo((place / "TRVMAIN.CFG").c_str(), 0644);
       },
       1,
       "trvmap: TRVMAIN.CFG: it is no plain file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TearDown();
    for (const auto& entry : fs::directory_iterator(place.Path())) fs::remove_all(entry.path());
    SetUp();
    if (c.Prepare) c.Prepare(place.Path());
    std::vector<std::string> before = Names();
    ToolRun run = RunTrvmap(c.Arguments, c.Variables);
    EXPECT_EQ(run.Status, c.Status);
    EXPECT_EQ(run.Err, c.Line + "\n") << "one line";
    EXPECT_EQ(Names(), before) << "nothing written";
  }
}

// A map written where it cannot go says so in one line, never status 0
// without a word: a link to standard output when that is closed, and when
// the reader behind it goes after ten bytes (| head -c 10), which would end
// trvmap by SIGPIPE.
TEST_F(Trvmap, AStandardOutputThatTakesNothingIsSaid) {
  ASSERT_NO_THROW(fs::create_symlink("/dev/stdout", place / "so.pdf"));
  const std::string run = "cd '" + place.Path().string() + "' && '" TRVMAP_PROGRAM "' -o so.pdf";
  EXPECT_EQ(RunCommand({"bash", "-c", run + " 2>&1 >&-; echo status $?"}, CommandOutput::Printed),
            "trvmap: cannot write so.pdf (a symbolic link to /dev/stdout): it leads to a descriptor that is not "
            "open\nstatus 1\n");
  std::string said =
      RunCommand({"bash", "-c", "exec 3>&1; " + run + " 2>&3 | head -c 10 >/dev/null; echo status ${PIPESTATUS[0]}"},
                 CommandOutput::Printed);
  EXPECT_EQ(said, "trvmap: cannot write so.pdf (a symbolic link to /dev/stdout): Broken pipe\nstatus 1\n");
}

// A map file its owner made read-only is refused as the shell refuses it,
// and kept; one that may be written is replaced. As the user nobody, since
// to root every file may be written.
TEST_F(Trvmap, AReadOnlyMapFileIsRefusedAndKept) {
  if (geteuid() != 0 || access("/usr/bin/setpriv", X_OK) != 0) GTEST_SKIP() << "needs root and setpriv";
  fs::permissions(place.Path(), fs::perms(0777));
  place.Write("kept.pdf", "notes\n");
  place.Write("free.pdf", "notes\n");
  fs::create_symlink("kept.pdf", place / "link.pdf");
  ASSERT_EQ(chown((place / "kept.pdf").c_str(), 65534, 65534), 0);
  ASSERT_EQ(chown((place / "free.pdf").c_str(), 65534, 65534), 0);
  fs::permissions(place / "kept.pdf", fs::perms(0444));
  struct stat before {};
  ASSERT_EQ(stat((place / "kept.pdf").c_str(), &before), 0);
  auto asNobody = [&](const std::string& output, const std::string& before = "") {
    int status = -1;
    std::string said =
        RunCommand({"sh", "-c",
                    "cd '" + place.Path().string() + "' && " + before +
                        "setpriv --reuid=65534 --regid=65534 --clear-groups '" + TRVMAP_PROGRAM + "' -o " + output},
                   CommandOutput::Printed, &status);
    return std::to_string(status) + " " + said;
  };
  EXPECT_EQ(asNobody("kept.pdf"), "1 trvmap: kept.pdf: Permission denied\n");
  EXPECT_EQ(asNobody("link.pdf"), "1 trvmap: link.pdf (a symbolic link to kept.pdf): Permission denied\n");
  // With --print the file is asked about before the map goes to the queue:
  // nothing is printed, and with no working lp the fault said is still the file's.
  fs::path bin = place / "bin";
  std::string path = "PATH='" + bin.string() + "':\"$PATH\" ";
  for (const char* lp : {"touch lp-ran; cat > /dev/null; exit 0\n",
                         "touch lp-ran; echo 'lp: Error - no default destination available.' >&2; exit 1\n"}) {
    SCOPED_TRACE(lp);
    WriteFakeLp(bin, lp);
    EXPECT_EQ(asNobody("kept.pdf --print --paper a4", path), "1 trvmap: kept.pdf: Permission denied\n");
    EXPECT_FALSE(fs::exists(place / "lp-ran")) << "the map went to the printer first";
  }
  struct stat after {};
  ASSERT_EQ(stat((place / "kept.pdf").c_str(), &after), 0);
  EXPECT_EQ(after.st_ino, before.st_ino);
  EXPECT_EQ(ReadWholeFile(place / "kept.pdf"), "notes\n");
  EXPECT_EQ(asNobody("free.pdf"), "0 ");
  EXPECT_EQ(PdfInfo(place / "free.pdf", "Pages"), "1");
}

// The map for a wall, a screen and elsewhere: --station centres it on a
// locator without any station file, --path draws the way to a callsign's
// country, --grid the Maidenhead fields, --paper any paper libpaper knows;
// --size a picture of exactly the pixels asked, PNG and SVG.
TEST_F(Trvmap, WallsScreensAndElsewhere) {
  fs::remove(place / "TRVMAIN.CFG");
  fs::copy_file(TARVEK_COUNTRY_FILE, place / "CTY.DAT");
  ToolRun run = RunTrvmap({"--station", "JO62qm", "--path", "DL1ABC", "--grid", "--paper", "A3", "-o", "wall.pdf"});
  ASSERT_EQ(run.Status, 0) << run.Err;
  EXPECT_EQ(PdfInfo(place / "wall.pdf", "Page size"), "841.89 x 1190.55 pts (A3)");
  std::string text = RunCommand({"pdftotext", (place / "wall.pdf").string(), "-"}, CommandOutput::OutOnly);
  EXPECT_NE(text.find("Centred on JO62qm\nLocated at 52.52083 Degrees N 13.375 Degrees E"), std::string::npos) << text;
  EXPECT_NE(text.find("Short path (orange) to DL1ABC (DL, "), std::string::npos) << text;
  EXPECT_NE(text.find("Maidenhead grid: the fields"), std::string::npos) << text;
  EXPECT_FALSE(fs::exists(place / "TRVMAIN.CFG")) << "no station file made";

  // A callsign of no country is said so, and nothing is written.
  run = RunTrvmap({"--station", "JO62qm", "--path", "QQ1QQ", "-o", "none.pdf"});
  EXPECT_EQ(run.Status, 1);
  EXPECT_EQ(run.Err.substr(0, 43), "trvmap: --path: QQ1QQ: no country found (CT") << run.Err;
  EXPECT_FALSE(fs::exists(place / "none.pdf"));

  // The pictures: the PNG's own header gives its size, the SVG's root its.
  ASSERT_EQ(RunTrvmap({"--station", "41.93,87.82", "--size", "1920x1080", "-o", "screen.png"}).Status, 0);
  std::string png = ReadWholeFile(place / "screen.png");
  ASSERT_GT(png.size(), 24u);
  auto big = [&png](std::size_t at) {
    return (static_cast<unsigned char>(png[at]) << 24) | (static_cast<unsigned char>(png[at + 1]) << 16) |
           (static_cast<unsigned char>(png[at + 2]) << 8) | static_cast<unsigned char>(png[at + 3]);
  };
  EXPECT_EQ(png.substr(12, 4), "IHDR");
  EXPECT_EQ(big(16), 1920u);
  EXPECT_EQ(big(20), 1080u);
  ASSERT_EQ(RunTrvmap({"--station", "EN61", "--size", "1280x720", "-o", "screen.svg"}).Status, 0);
  EXPECT_NE(ReadWholeFile(place / "screen.svg").find("width=\"1280px\" height=\"720px\""), std::string::npos);
}

// --print hands the PDF to lp: a failing queue is lp's own words, also when
// lp ends before it has read the job, and a file at -o stays as it was; a
// real queue with a PDF driver prints one page of the paper asked.
TEST_F(Trvmap, PrintsThroughLp) {
  fs::path bin = place / "bin";
  std::string path = "PATH=" + bin.string() + ":" + std::getenv("PATH");
  for (const char* lp : {"cat > /dev/null; echo 'lp: Error - no default destination available.' >&2; exit 1",
                         "echo 'lp: Error - no default destination available.' >&2; exit 1"}) {
    SCOPED_TRACE(lp);
    WriteFakeLp(bin, lp);
    place.Write("kept.pdf", "the old map");
    ToolRun failed = RunTrvmap({"--print", "-o", "kept.pdf"}, {path});
    EXPECT_EQ(failed.Status, 1);
    EXPECT_EQ(failed.Err, "trvmap: printing: lp: Error - no default destination available.\n");
    EXPECT_EQ(ReadWholeFile(place / "kept.pdf"), "the old map");
    EXPECT_FALSE(fs::exists(place / "TRVMAP.PDF"));
  }

  PrivateCups cups;
  if (!cups.Unavailable().empty()) GTEST_SKIP() << "no CUPS scheduler can run here: " << cups.Unavailable();
  const char* driver = "/usr/share/ppd/cups-pdf/CUPS-PDF_noopt.ppd";
  ASSERT_TRUE(fs::exists(driver)) << "the cups-pdf driver is missing (printer-driver-cups-pdf)";
  std::string failure;
  ASSERT_TRUE(cups.AddQueue("tarvek-map", driver, cups.FileDevice("map.ps"), failure)) << failure;
  ASSERT_TRUE(cups.SetDefault("tarvek-map", failure)) << failure;
  ToolRun printed = RunTrvmap({"--print", "--paper", "letter"});
  ASSERT_EQ(printed.Status, 0) << printed.Err;
  ASSERT_TRUE(cups.WaitUntilIdle(std::chrono::seconds(90))) << cups.ErrorLog();
  fs::path job = cups.OutputFile("map.ps");
  ASSERT_TRUE(fs::exists(job)) << cups.ErrorLog();
  EXPECT_EQ(PostScriptPages(job, failure), 1) << failure;
  fs::path pdf = job;
  pdf += ".pdf";  // PostScriptPages leaves the job as a PDF beside it
  EXPECT_EQ(PdfInfo(pdf, "Page size").substr(0, 9), "612 x 792");
}

// Ctrl+C while lp still takes the job (an lp that hangs, reading nothing):
// lp and what it started end first, then trvmap ends by the signal, and no
// map is written.
TEST_F(Trvmap, CtrlCWhileLpHangsEndsLpFirst) {
  fs::path bin = place / "bin";
  WriteFakeLp(bin, "echo $$ > '" + (place / "lp.pid").string() + "'; exec sleep 60");
  std::string path = "PATH=" + bin.string() + ":" + std::getenv("PATH");
  pid_t trvmap = StartTrvmap({"--print"}, {path});
  for (int i = 0; i < 500 && ReadWholeFile(place / "lp.pid").empty(); ++i) usleep(10'000);
  std::string lpPid = ReadWholeFile(place / "lp.pid");
  ASSERT_FALSE(lpPid.empty()) << "lp was started";
  kill(trvmap, SIGINT);
  int status = 0;
  waitpid(trvmap, &status, 0);
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGINT) << status;
  pid_t lp = std::stoi(lpPid);
  std::string state = ReadWholeFile("/proc/" + std::to_string(lp) + "/stat");
  EXPECT_TRUE(state.empty() || state.find(") Z") != std::string::npos) << "lp is gone: " << state;
  EXPECT_FALSE(fs::exists(place / "TRVMAP.PDF"));
}

}  // namespace tarvek

// trvbeam --spots run as a user runs it: spot lines from standard input (as
// nc or a log file gives them) and from the tests' own cluster node on
// loopback, in text, CSV and JSON Lines read back by Python; each line out
// as soon as its spot comes in; the end of input, --count, SIGINT and
// SIGTERM end it cleanly; a refused login and wrong options say so.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "model/records/station_file.h"
#include "tests/rotator/rotator_processes.h"
#include "tests/support/cluster_node.h"
#include "tests/support/run_command.h"
#include "tests/support/temp_directory.h"

namespace tarvek {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

class TrvbeamSpots : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::copy_file(TARVEK_QTH_DAT, dir.Path() / "QTH.DAT");
    fs::copy_file(TARVEK_COUNTRY_FILE, dir.Path() / "CTY.DAT");
    StationRecordBytes station =
        EncodeStationRecord(MakeStationRecord("Op", "W9XYZ", "Chicago", "IL", "USA", 41.93f, 87.82f));
    std::ofstream(dir.Path() / "TRVMAIN.CFG", std::ios::binary)
        .write(reinterpret_cast<const char*>(station.data()), static_cast<std::streamsize>(station.size()));
    unsetenv("TARVEK_UNITS");
    std::string all;
    for (const char* name : {"live_spots.txt", "listing_spots.txt", "other_lines.txt"})
      all += ReadWholeFile(ClusterFixture(name));
    all += "DX de LONG:      7010.0  K1LONG       " + std::string(10240, 'x') + " 1001Z\n";
    all += "DX de EVIL-1:    7010.0  K1ABC        \x1b]0;owned\x07hi \x1b[31mred\x1b[0m  1000Z\a\r\n";
    dir.Write("spots.txt", all);
  }

  // trvbeam with the spot lines of spots.txt on its standard input.
  ProgramRun FromInput(const std::string& options) {
    return RunProgram({"sh", "-c", std::string(TRVBEAM_PROGRAM) + " --spots " + options + " - < spots.txt"}, 60s,
                      {.Directory = dir.Path()});
  }

  ProgramRun Run(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), TRVBEAM_PROGRAM);
    return RunProgram(arguments, 60s, {.Directory = dir.Path()});
  }

  TempDirectory dir{"trvbeam-spots"};
};

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(at, end - at));
    at = end + 1;
  }
  return lines;
}

std::string Python(const std::string& script, const fs::path& file) {
  int status = -1;
  std::string output = RunCommand({"python3", "-c", script, file.string()}, CommandOutput::Printed, &status);
  EXPECT_EQ(status, 0) << output;
  return output;
}

// A child whose standard output the test reads as it comes.
struct Child {
  pid_t Pid = -1;
  int Out = -1;
};

Child Start(const std::vector<std::string>& arguments, const fs::path& directory, const fs::path& input = "/dev/null") {
  int out[2];
  if (pipe2(out, O_CLOEXEC) != 0) return {};
  pid_t pid = fork();
  if (pid == 0) {
    if (chdir(directory.c_str()) != 0) _exit(127);
    dup2(out[1], STDOUT_FILENO);
    int null = open("/dev/null", O_RDWR);
    int in = open(input.c_str(), O_RDONLY);
    dup2(in, STDIN_FILENO);
    dup2(null, STDERR_FILENO);
    std::vector<char*> argv;
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  close(out[1]);
  return {pid, out[0]};
}

// What the child writes until it holds count lines or the limit passes.
std::string ReadLines(const Child& child, std::size_t count, std::chrono::seconds limit) {
  std::string text;
  auto end = std::chrono::steady_clock::now() + limit;
  while (static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) < count &&
         std::chrono::steady_clock::now() < end) {
    pollfd ready{child.Out, POLLIN, 0};
    if (poll(&ready, 1, 200) <= 0) continue;
    char buffer[4096];
    ssize_t got = read(child.Out, buffer, sizeof buffer);
    if (got <= 0) break;
    text.append(buffer, static_cast<std::size_t>(got));
  }
  return text;
}

int Wait(const Child& child) {
  int status = 0;
  for (int i = 0; i < 100; ++i) {
    if (waitpid(child.Pid, &status, WNOHANG) == child.Pid) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::this_thread::sleep_for(50ms);
  }
  kill(child.Pid, SIGKILL);
  waitpid(child.Pid, &status, 0);
  return -2;
}

}  // namespace

TEST_F(TrvbeamSpots, TextFromStandardInput) {
  ProgramRun run = FromInput("");
  ASSERT_EQ(run.Status, 0) << run.Errors;
  std::vector<std::string> lines = Lines(run.Out);
  ASSERT_EQ(lines.size(), 9u + 3u + 1u) << run.Out;  // the live spots, sh/dx's, the escapes' spot
  EXPECT_EQ(lines[6],
            "1802Z    21295.0  W6ABC        15m   SSB   262    1733 mi  United States: Los Angeles, CA <VE7CC-1> 59 "
            "in BC");
  EXPECT_NE(lines[8].find("(ZS1XX/MM: maritime mobile, no country"), std::string::npos) << lines[8];
  EXPECT_NE(lines[11].find("KH6XX/W0     40m   CW"), std::string::npos) << lines[11];
  EXPECT_TRUE(lines[12].starts_with("1000Z     7010.0  K1ABC        40m   CW ")) << lines[12];
  EXPECT_TRUE(lines[12].ends_with("<EVIL-1> hi red")) << lines[12];
  for (char c : run.Out) ASSERT_TRUE(c == '\n' || (c >= ' ' && c <= '~')) << run.Out;
  EXPECT_EQ(run.Errors, "");
}

TEST_F(TrvbeamSpots, CsvAndJsonLinesReadBack) {
  ProgramRun csv = FromInput("--format csv --km --band 20m");
  ASSERT_EQ(csv.Status, 0) << csv.Errors;
  // CR LF line ends, as trvbeam's other CSV.
  EXPECT_EQ(std::count(csv.Out.begin(), csv.Out.end(), '\n'), std::count(csv.Out.begin(), csv.Out.end(), '\r'));
  EXPECT_TRUE(csv.Out.starts_with("time,date,khz,call,") && csv.Out.find(",answered_by\r\n") != std::string::npos);
  fs::path file = dir.Write("out.csv", csv.Out);
  EXPECT_EQ(Python("import csv,sys\n"
                   "rows=list(csv.DictReader(open(sys.argv[1],newline='')))\n"
                   "for r in rows: print(r['call'],r['band'],r['bearing'],r['range'],r['unit'],r['place'])\n",
                   file),
            "JA1ABC 20m 323 10128 km Japan: Tokyo (Kanto)\n"
            "EA8ABC 20m 78 6528 km Canary Islands\n"
            "ZS1XX/MM 20m   km \n"
            "JA1ABC 20m 323 10128 km Japan: Tokyo (Kanto)\n"
            "9L5M 20m 94 8105 km Sierra Leone\n");

  ProgramRun json = FromInput("--format json --in 250-290 --filter NA");
  ASSERT_EQ(json.Status, 0) << json.Errors;
  file = dir.Write("out.jsonl", json.Out);
  EXPECT_EQ(Python("import json,sys\n"
                   "for line in open(sys.argv[1]):\n"
                   "  o=json.loads(line)\n"
                   "  print(o['call'],o['khz'],o['bearing'],o['long_bearing'],o['continent'],o['answered_by'])\n",
                   file),
            "W6ABC 21295.0 262 82 NA QTH.DAT prefix W6\n");
  ProgramRun wide = FromInput("--format json --in 240-290 --filter NA");
  EXPECT_EQ(std::count(wide.Out.begin(), wide.Out.end(), '\n'), 2) << wide.Out;  // KH6XX/W0 at 243 too
}

// The longest spot line on standard input is the node's: 4096 bytes before
// the line end, LF or CR LF; one more and the line is passed over.
TEST_F(TrvbeamSpots, TheLongestLineIsTheSameWithEitherLineEnd) {
  std::string head = "DX de K1ZZ:      14025.0  JA1ABC       ";
  std::string lines;
  for (const char* end : {"\n", "\r\n"}) {
    for (std::size_t n : {4096u, 4097u})
      lines += head + std::string(n - head.size() - 6, 'x') + (n == 4096u ? " 1201Z" : " 1202Z") + end;
  }
  dir.Write("long.txt", lines);
  ProgramRun run = RunProgram({"sh", "-c", std::string(TRVBEAM_PROGRAM) + " --spots --format csv - < long.txt"}, 60s,
                              {.Directory = dir.Path()});
  ASSERT_EQ(run.Status, 0) << run.Errors;
  EXPECT_EQ(std::count(run.Out.begin(), run.Out.end(), '\n'), 1 + 2) << run.Out.substr(0, 200);  // the head, two 4096s
  EXPECT_EQ(run.Out.find("1202Z"), std::string::npos);
}

// A reader that stops reading: standard output is a full pipe, yet SIGTERM
// and SIGINT end the run at once, with status 0.
TEST_F(TrvbeamSpots, ASignalEndsTheRunWhileTheOutputIsFull) {
  std::string many;
  for (int i = 0; i < 20000; ++i)
    many += "DX de W3LPL:     14025.0  JA1ABC       CW 599 up 2                    1234Z\n";
  fs::path input = dir.Write("many.txt", many);
  for (int signal : {SIGTERM, SIGINT}) {
    Child child = Start({TRVBEAM_PROGRAM, "--spots", "-"}, dir.Path(), input);
    ASSERT_GT(child.Pid, 0);
    std::this_thread::sleep_for(1500ms);  // the pipe fills, nothing reads it
    int status = 0;
    ASSERT_EQ(waitpid(child.Pid, &status, WNOHANG), 0) << "ended before the signal";
    auto sent = std::chrono::steady_clock::now();
    kill(child.Pid, signal);
    EXPECT_EQ(Wait(child), 0) << signal;
    EXPECT_LT(std::chrono::steady_clock::now() - sent, 2s) << signal;
    close(child.Out);
  }
}

// Spots of the node as they come: the first is printed before the node is
// done; --count ends the run; SIGTERM and SIGINT end it with status 0 and
// every line whole.
TEST_F(TrvbeamSpots, FromTheNodeUntilCountOrSignal) {
  TestClusterNode node("dxspider");
  ASSERT_TRUE(node.Running());
  std::string address = "127.0.0.1:" + std::to_string(node.Port());
  ProgramRun counted = Run({"--spots", "--cluster", address, "--count", "4", "--format", "csv"});
  EXPECT_EQ(counted.Status, 0) << counted.Errors;
  std::vector<std::string> lines = Lines(counted.Out);
  ASSERT_EQ(lines.size(), 5u) << counted.Out;  // the head row and four spots
  EXPECT_TRUE(lines[1].starts_with("1234Z,2027-01-04,14025.0,JA1ABC,20m,CW,")) << lines[1];
  EXPECT_NE(counted.Errors.find("reading " + address + " as W9XYZ"), std::string::npos) << counted.Errors;
  EXPECT_NE(counted.Errors.find("connected"), std::string::npos) << counted.Errors;

  dir.Write("CLUSTER.CFG", "# the test node\n127.0.0.1 " + std::to_string(node.Port()) + " n0call\n");
  for (int signal : {SIGTERM, SIGINT}) {
    Child child = Start({TRVBEAM_PROGRAM, "--spots"}, dir.Path());
    ASSERT_GT(child.Pid, 0);
    std::string out = ReadLines(child, 12, 30s);
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 12) << out;
    kill(child.Pid, signal);
    EXPECT_EQ(Wait(child), 0) << signal;
    char rest[256];
    while (read(child.Out, rest, sizeof rest) > 0) {
    }
    close(child.Out);
    EXPECT_TRUE(out.ends_with("\n"));
  }
}

TEST_F(TrvbeamSpots, RefusedLoginAndWrongOptions) {
  TestClusterNode node("refuse");
  ASSERT_TRUE(node.Running());
  ProgramRun refused = Run({"--spots", "--cluster", "127.0.0.1:" + std::to_string(node.Port())});
  EXPECT_EQ(refused.Status, 4);
  EXPECT_NE(refused.Errors.find("trvbeam: the node refused the login of W9XYZ: Sorry W9XYZ is not a valid callsign"),
            std::string::npos)
      << refused.Errors;

  // A name that does not resolve: one line and status 5, at once (the page
  // keeps trying; a command says so and ends).
  ProgramRun unknown = Run({"--spots", "--cluster", "no-such-node.invalid:7300"});
  EXPECT_EQ(unknown.Status, 5) << unknown.Errors;
  EXPECT_TRUE(unknown.Errors.ends_with("trvbeam: no-such-node.invalid: no such host\n") ||
              unknown.Errors.ends_with("trvbeam: no-such-node.invalid: the name cannot be looked up now\n") ||
              unknown.Errors.ends_with("trvbeam: no-such-node.invalid: the name server does not answer\n"))
      << unknown.Errors;
  EXPECT_EQ(unknown.Errors.find("retrying"), std::string::npos) << unknown.Errors;

  struct Case {
    std::vector<std::string> Arguments;
    std::string Message;
  };
  const std::vector<Case> cases = {
      {{"--spots"}, "trvbeam: no node: there is no CLUSTER.CFG here (HOST PORT [CALL]); or give --cluster HOST:PORT\n"},
      {{"--spots", "--cluster", "nowhere"}, "trvbeam: --cluster takes HOST:PORT or [IPv6]:PORT, not \"nowhere\"\n"},
      {{"--spots", "--count", "0", "-"},
       "trvbeam: --count takes a number of spots, 1 or more, not \"0\" (try --help)\n"},
      {{"--spots", "--band", "21", "-"}, "trvbeam: --band takes a band: 160m to 70cm (20m, or 20), or other\n"},
      {{"--spots", "--in", "JA", "-"},
       "trvbeam: --in: Bearings are 0 to 359: 270, 250-290, or L270, L250-290 for the long path\n"},
      {{"--band", "20m"}, "trvbeam: --cluster, --in, --band, --filter and --count go with --spots (try --help)\n"},
      {{"--spots", "W6"}, "trvbeam: --spots takes no WHAT but \"-\" for standard input\n"},
      {{"--spots", "--cluster", "127.0.0.1:1", "-"},
       "trvbeam: --spots reads one source: give --cluster HOST:PORT or \"-\" for standard input, not both\n"},
  };
  for (const Case& c : cases) {
    ProgramRun run = Run(c.Arguments);
    EXPECT_EQ(run.Status, 2) << c.Message;
    EXPECT_EQ(run.Errors, c.Message);
    EXPECT_EQ(run.Out, "");
  }
  // A CLUSTER.CFG of comments names no node; it is there all the same.
  dir.Write("CLUSTER.CFG", "# the node goes here\n\n");
  ProgramRun empty = Run({"--spots"});
  EXPECT_EQ(empty.Status, 2);
  EXPECT_EQ(empty.Errors,
            "trvbeam: no node: CLUSTER.CFG names none (one line HOST PORT [CALL]); or give --cluster HOST:PORT\n");
  ProgramRun filter = Run({"--spots", "--filter", "JA 1234", "-"});
  EXPECT_EQ(filter.Status, 2);
  EXPECT_TRUE(filter.Errors.starts_with("trvbeam: --filter: ")) << filter.Errors;
}

}  // namespace tarvek

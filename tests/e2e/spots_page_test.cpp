// "Watch the DX cluster" in a real terminal, against the tests' own cluster
// node on loopback (tests/cluster/cluster_node.py) with spots timed from the
// clock now: the page fills newest first with places, bearings and ranges;
// the old spot dim, the older one gone; the filter and the band key; Enter
// to the place, M to the map with its count; Esc to the menu (the node
// hears "bye"); a node that drops and the retry on the head row; the tone
// through ALSA's file plugin for a spot that comes while it is on; escape
// sequences in a comment never reaching the terminal.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/cluster_node.h"
#include "tests/support/console_test.h"
#include "tests/support/process_reading.h"
#include "tests/support/program_session.h"
#include "tests/support/temp_directory.h"
#include "tests/support/trvmain_screen.h"

namespace tarvek {

namespace {

namespace fs = std::filesystem;
using namespace std::chrono;

// The terminal numbers its colours in ANSI order, the PC in its own.
int PcColour(int ansi) {
  static constexpr std::array<int, 8> Order = {0, 4, 2, 6, 1, 5, 3, 7};
  return ansi < 0 ? -1 : Order[static_cast<std::size_t>(ansi % 8)] + (ansi >= 8 ? 8 : 0);
}

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// "HHMM" and "4-Jan-2027" of a moment, as the nodes write them.
std::string Hhmm(system_clock::time_point at) {
  std::time_t t = system_clock::to_time_t(at);
  std::tm utc{};
  gmtime_r(&t, &utc);
  char text[8];
  std::strftime(text, sizeof text, "%H%M", &utc);
  return text;
}

std::string NodeDate(system_clock::time_point at) {
  std::time_t t = system_clock::to_time_t(at);
  std::tm utc{};
  gmtime_r(&t, &utc);
  char text[16];
  std::strftime(text, sizeof text, "%b-%Y", &utc);
  return std::to_string(utc.tm_mday) + "-" + text;
}

std::string Padded(std::string text, std::size_t width) {
  text.resize(std::max(text.size(), width), ' ');
  return text;
}

// The calls of the answer to sh/dx, newest first: places all over the world.
const std::vector<std::string> ListedCalls = {"VK2ABC", "PY2XYZ", "G4ABC",  "DL1ABC", "F5ABC",  "I2ABC",  "EA3ABC",
                                              "OH2ABC", "SM5ABC", "ZS6ABC", "VU2ABC", "UA9ABC", "BY1ABC", "HL1ABC",
                                              "VE3ABC", "XE1ABC", "KH6ABC", "KL7ABC", "CE3ABC", "SU1ABC", "5Z4ABC",
                                              "LU1ABC", "ZL1ABC", "W6ABC",  "ON4ABC"};
const char* const Frequencies[] = {"14025.0", "7010.0", "21074.0"};

// The tests' node, run from a folder of its own with fixture lines timed
// from now: the node's scenario as tests/cluster has it, its lines ours.
class TimedNode {
 public:
  TimedNode(const std::string& scenario, system_clock::time_point now) : folder_("tarvek-node") {
    fs::copy_file(ClusterFixture("cluster_node.py"), folder_ / "cluster_node.py");
    fs::copy_file(ClusterFixture("other_lines.txt"), folder_ / "other_lines.txt");
    std::string listing;
    for (std::size_t i = 0; i < ListedCalls.size(); ++i) {
      system_clock::time_point at = now - minutes(2 + static_cast<int>(i));
      std::string frequency = Frequencies[i % 3];
      listing += Padded(std::string(9 - frequency.size(), ' ') + frequency + "  " + ListedCalls[i], 24) +
                 Padded(NodeDate(at), 11) + " " + Hhmm(at) + "Z  " + Padded("CW 599", 28) + "<W3LPL>\n";
    }
    // One of 40 minutes ago (dim) and one of 90 (gone).
    listing += "   7010.0  JA9OLD       " + NodeDate(now - minutes(40)) + " " + Hhmm(now - minutes(40)) +
               "Z  CW                          <K1TTT>\n";
    listing += "   7010.0  JA8GON       " + NodeDate(now - minutes(90)) + " " + Hhmm(now - minutes(90)) +
               "Z  CW                          <K1TTT>\n";
    folder_.Write("listing_spots.txt", listing);
    std::string time = Hhmm(now) + "Z";
    folder_.Write("live_spots.txt",
                  "DX de W3LPL:     14025.0  JA1NEW       CW 599 up 2                    " + time + "\n" +
                      "DX de EVIL-2:     7012.0  K1ESC        \x1b[2J\x1b[H\x1b]0;owned\x07hi \x1b[31mred\x1b[0m  " +
                      time + "\n" + "DX de OH6BG-#:   14080.0  RA9OAA       RTTY 17 dB  45 BPS  CQ        " + time +
                      "\n");
    Start(scenario);
  }
  ~TimedNode() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }
  int Port() const { return port_; }
  std::string Log() const { return ReadFile(folder_ / "node.log"); }

 private:
  void Start(const std::string& scenario) {
    int out[2];
    ASSERT_EQ(pipe2(out, O_CLOEXEC), 0);
    std::string script = (folder_ / "cluster_node.py").string();
    std::string log = (folder_ / "node.log").string();
    pid_ = fork();
    if (pid_ == 0) {
      dup2(out[1], STDOUT_FILENO);
      execlp("python3", "python3", script.c_str(), scenario.c_str(), "--log", log.c_str(), nullptr);
      _exit(127);
    }
    close(out[1]);
    std::string line;
    pollfd ready{out[0], POLLIN, 0};
    while (line.find('\n') == std::string::npos && poll(&ready, 1, 10000) > 0) {
      char buffer[64];
      ssize_t got = read(out[0], buffer, sizeof buffer);
      if (got <= 0) break;
      line.append(buffer, static_cast<std::size_t>(got));
    }
    close(out[0]);
    port_ = std::atoi(line.c_str());
    ASSERT_GT(port_, 0) << "the node did not start";
  }

  TempDirectory folder_;
  pid_t pid_ = -1;
  int port_ = 0;
};

// libfaketime, for the programs the terminal's shell starts.
std::string FakeTimeLibrary() {
  for (const char* directory : {"/usr/lib/x86_64-linux-gnu", "/usr/lib/aarch64-linux-gnu",
                                "/usr/lib/arm-linux-gnueabihf", "/usr/lib/i386-linux-gnu", "/usr/lib"}) {
    fs::path library = fs::path(directory) / "faketime" / "libfaketime.so.1";
    if (fs::exists(library)) return library.string();
  }
  return "";
}

// The start of the keys' row.
const char* const KeysRowStart = "\u2191\u2193 PgUp PgDn Home End  Enter ";

bool HeadSays(const CapturedScreen& s, const std::string& text) {
  return s.TextAt(2, 1, 80).find(text) != std::string::npos;
}

class SpotsPageTerminal : public TerminalTest<> {
 protected:
  void SetUp() override {
    TerminalTest::SetUp();
    place.PutPrefixes();
    place.PutStation();
    place.PutWorld();
  }

  // trvmain from its start to the page, which is waited for until its head
  // row says "connected" and holds count spots or more.
  CapturedScreen OpenPage(ProgramSession& tmux, int port) {
    place.WriteWork("CLUSTER.CFG", "# the tests' node\n127.0.0.1 " + std::to_string(port) + "\n");
    pid = tmux.Start("trvmain", {.Way = Launch::UnderBash});
    ReachMainMenu(tmux);
    tmux.WaitForText("Watch the DX cluster");
    tmux.Keys({"Down", "Down", "Down", "Enter"});
    return tmux.WaitFor([](const CapturedScreen& s) { return HeadSays(s, "127.0.0.1:"); });
  }

  void LeaveProgram(ProgramSession& tmux) {
    tmux.Keys({"Escape"});
    tmux.WaitForText("EXIT to DOS");
    tmux.Keys({"Escape"});
    tmux.WaitForText("Do you wish to exit? (Y/N)");
    tmux.Type("y");
    EXPECT_EQ(tmux.End().Status, "status=0\n");
  }

  ProgramPlace place;
  int pid = 0;
};

}  // namespace

TEST_F(SpotsPageTerminal, ThePageFillsNewestFirstOldSpotsDimTheOlderGone) {
  TimedNode node("dxspider", system_clock::now());
  ProgramSession tmux(place);
  OpenPage(tmux, node.Port());
  CapturedScreen s = tmux.WaitFor([](const CapturedScreen& c) {
    return HeadSays(c, "connected") && c.TextAt(24, 1, 5) != "     " && c.Contains("RA9OAA");
  });
  ASSERT_TRUE(HeadSays(s, "  W9XYZ  connected  ")) << s.Dump();
  EXPECT_EQ(s.TextAt(3, 1, 80), "UTC        kHz Call       Brg    mi Place            Spotter   Comment          ");
  // The live spots, the newest, at the top (of one minute, the last to come first).
  EXPECT_EQ(s.TextAt(5, 16, 6), "RA9OAA");
  EXPECT_EQ(s.TextAt(6, 16, 5), "K1ESC");
  EXPECT_EQ(s.TextAt(7, 16, 6), "JA1NEW");
  EXPECT_EQ(s.TextAt(7, 1, 40).substr(5, 10), "  14025.0 ");
  // The answer to sh/dx below them, newest first, each with its place.
  EXPECT_EQ(s.TextAt(8, 16, 6), "VK2ABC");
  EXPECT_EQ(s.TextAt(8, 37, 10), "Australia:");
  EXPECT_EQ(s.TextAt(10, 16, 5), "G4ABC");
  EXPECT_EQ(s.TextAt(10, 27, 9), " 47  3863");  // Chicago to England's stored place
  for (int row = 5; row <= 24; ++row) EXPECT_NE(s.TextAt(row, 1, 4), "    ") << "row " << row << " holds a spot";
  // The selected row black on cyan, the others yellow on blue: the first
  // spot taken stays selected, the live ones came in above it.
  EXPECT_EQ(PcColour(s.At(8, 16).Foreground), 0);
  EXPECT_EQ(PcColour(s.At(8, 16).Background), 3);
  EXPECT_EQ(PcColour(s.At(5, 16).Foreground), 14);
  EXPECT_EQ(PcColour(s.At(5, 16).Background), 1);
  EXPECT_EQ(s.TextAt(25, 1, 29), "\u2191\u2193 PgUp PgDn Home End  Enter ");

  // End: the oldest kept is the one of 40 minutes, dim; the one of 90 is gone.
  tmux.Keys({"End", "Up"});
  s = tmux.WaitFor([](const CapturedScreen& c) { return c.Contains("JA9OLD") && c.Contains("ON4ABC"); });
  int oldRow = 0;
  for (int row = 5; row <= 24; ++row) {
    if (s.TextAt(row, 16, 6) == "JA9OLD") oldRow = row;
  }
  ASSERT_GT(oldRow, 0) << s.Dump();
  EXPECT_EQ(oldRow, 24) << "the oldest at the bottom of the last page";
  EXPECT_EQ(PcColour(s.At(oldRow, 16).Foreground), 7) << "dim: grey, not yellow";
  EXPECT_EQ(PcColour(s.At(oldRow - 2, 16).Foreground), 14);
  EXPECT_FALSE(s.Contains("JA8GON"));

  // The node was answered as a user would: the call, then sh/dx/30.
  std::string log = node.Log();
  EXPECT_NE(log.find("W9XYZ"), std::string::npos) << log;
  EXPECT_NE(log.find("sh/dx/30"), std::string::npos) << log;
  LeaveProgram(tmux);
  EXPECT_NE(node.Log().find("bye"), std::string::npos) << "Esc closes the connection";
}

TEST_F(SpotsPageTerminal, EscapeSequencesInACommentNeverReachTheTerminal) {
  TimedNode node("dxspider", system_clock::now());
  ProgramSession tmux(place);
  OpenPage(tmux, node.Port());
  CapturedScreen s = tmux.WaitFor([](const CapturedScreen& c) { return c.Contains("K1ESC"); });
  int row = 0;
  for (int r = 5; r <= 24; ++r) {
    if (s.TextAt(r, 16, 5) == "K1ESC") row = r;
  }
  ASSERT_GT(row, 0) << s.Dump();
  EXPECT_EQ(s.TextAt(row, 64, 17), "hi red           ") << "the comment's text alone";
  // Nothing moved the cursor, cleared the screen or set the title.
  EXPECT_EQ(s.TextAt(1, 31, 18), "TARVEK Version 1.0");
  EXPECT_EQ(s.TextAt(3, 1, 3), "UTC");
  EXPECT_EQ(tmux.Tmux({"display-message", "-p", "#{pane_title}"}).find("owned"), std::string::npos);
  for (int r = 1; r <= 25; ++r) EXPECT_EQ(s.TextAt(r, 1, 80).find("[2J"), std::string::npos);
  LeaveProgram(tmux);
}

TEST_F(SpotsPageTerminal, TheFilterAndTheBandKeyShowWhatPasses) {
  TimedNode node("dxspider", system_clock::now());
  ProgramSession tmux(place);
  OpenPage(tmux, node.Port());
  tmux.WaitFor([](const CapturedScreen& c) { return c.Contains("RA9OAA") && c.TextAt(24, 1, 4) != "    "; });
  tmux.Type("/");
  tmux.WaitForText("Filter (");
  tmux.Type("20m", true);
  CapturedScreen s = tmux.WaitFor([](const CapturedScreen& c) { return HeadSays(c, "filter 20m"); });
  ASSERT_TRUE(HeadSays(s, " of ")) << s.Dump();
  for (int row = 5; row <= 24; ++row) {
    std::string kHz = s.TextAt(row, 7, 8);
    if (kHz != "        ") {
      EXPECT_EQ(kHz.substr(1, 2), "14") << "row " << row;
    }
  }
  // The prompt starts with the filter's text; Esc leaves the filter as it was.
  tmux.Type("/");
  s = tmux.WaitForText("Filter (");
  EXPECT_EQ(TrimTrailing(s.TextAt(25, 1, 80)), "Filter (20m CW EU 250-290 JA), Enter for none: 20m") << s.Dump();
  tmux.Type(" CW");
  tmux.WaitForText("Enter for none: 20m CW");
  tmux.Keys({"Escape"});
  s = tmux.WaitFor([](const CapturedScreen& c) { return !c.Contains("Filter ("); });
  EXPECT_TRUE(HeadSays(s, "filter 20m  ")) << s.Dump();
  // A filter not understood is said, and the filter stays; Esc takes the
  // message away and leaves the page on.
  tmux.Type("/");
  tmux.WaitForText("Filter (");
  tmux.Type(" xyz 7", true);
  s = tmux.WaitFor([](const CapturedScreen& c) { return !c.Contains("Filter ("); });
  EXPECT_TRUE(HeadSays(s, "filter 20m")) << s.Dump();
  EXPECT_NE(TrimTrailing(s.TextAt(25, 1, 80)), TrimTrailing(std::string(KeysRowStart))) << s.Dump();
  tmux.Keys({"Escape"});
  s = tmux.WaitFor([](const CapturedScreen& c) { return c.TextAt(25, 1, 29) == KeysRowStart; });
  EXPECT_TRUE(HeadSays(s, "filter 20m")) << "still on the page";
  // B: the next band, 17 m, with none of the spots on it.
  tmux.Type("b");
  s = tmux.WaitFor([](const CapturedScreen& c) { return HeadSays(c, "filter 17m"); });
  EXPECT_TRUE(HeadSays(s, " 0 of ")) << s.Dump();
  EXPECT_EQ(s.TextAt(5, 1, 80), std::string(80, ' '));
  // A filter in the forms "Choose a prefix" takes, and a continent, typed
  // over the band's.
  tmux.Type("/");
  tmux.WaitForText("Enter for none: 17m");
  tmux.Keys({"BSpace", "BSpace", "BSpace"});
  tmux.Type("EU", true);
  s = tmux.WaitFor([](const CapturedScreen& c) { return HeadSays(c, "filter EU"); });
  for (int row = 5; row <= 24; ++row) {
    std::string call = s.TextAt(row, 16, 6);
    EXPECT_TRUE(call == "      " || call[0] == 'G' || call[0] == 'D' || call[0] == 'F' || call[0] == 'I' ||
                call[0] == 'E' || call[0] == 'O' || call[0] == 'S')
        << call;
  }
  // Enter on an empty line: no filter.
  tmux.Type("/");
  tmux.WaitForText("Enter for none: EU");
  tmux.Keys({"BSpace", "BSpace", "Enter"});
  s = tmux.WaitFor([](const CapturedScreen& c) { return HeadSays(c, "no filter"); });
  EXPECT_TRUE(HeadSays(s, "29 spots  no filter")) << s.Dump();
  LeaveProgram(tmux);
}

TEST_F(SpotsPageTerminal, EnterShowsThePlaceAndMTheMapWithItsCount) {
  TimedNode node("dxspider", system_clock::now());
  ProgramSession tmux(place);
  OpenPage(tmux, node.Port());
  tmux.WaitFor([](const CapturedScreen& c) { return c.Contains("RA9OAA") && c.TextAt(24, 1, 4) != "    "; });
  // The first spot taken stays selected: Home to the newest, then down to
  // G4ABC, London.
  tmux.Keys({"Home", "Down", "Down", "Down", "Down", "Down"});
  CapturedScreen s = tmux.WaitFor([](const CapturedScreen& c) { return PcColour(c.At(10, 16).Background) == 3; });
  ASSERT_EQ(s.TextAt(10, 16, 5), "G4ABC") << s.Dump();
  tmux.Keys({"Enter"});
  s = tmux.WaitForText("Short path");
  EXPECT_NE(s.TextAt(6, 1, 80).find("G4ABC  CW 599  de W3LPL"), std::string::npos) << s.Dump();
  EXPECT_TRUE(s.Contains("Short path  47 degrees   3863 miles")) << s.Dump();
  EXPECT_TRUE(s.Contains("M shows the map of the world from the station"));
  tmux.Keys({"Space"});
  s = tmux.WaitFor([](const CapturedScreen& c) { return HeadSays(c, "connected"); });
  EXPECT_EQ(s.TextAt(10, 16, 5), "G4ABC") << "the page as it was, the selection kept";
  tmux.Type("m");
  s = tmux.WaitFor([](const CapturedScreen& c) { return c.TextAt(25, 1, 12).find(" spots, ") != std::string::npos; });
  EXPECT_NE(s.TextAt(25, 1, 80).find(" spots, no filter; G4AB"), std::string::npos) << s.Dump();
  EXPECT_TRUE(s.Contains("G4ABC"));
  tmux.Keys({"Space"});
  s = tmux.WaitFor([](const CapturedScreen& c) { return HeadSays(c, "connected"); });
  LeaveProgram(tmux);
}

// A port with no node: the head row keeps a short state whole, the problem
// in full stands on the row under the headings.
TEST_F(SpotsPageTerminal, ARefusedConnectionIsSaidWholeOnRowsOfItsOwn) {
  int port = 0;
  {
    // A port just freed: nothing listens on it.
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    socklen_t length = sizeof address;
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    port = ntohs(address.sin_port);
    close(fd);
  }
  ProgramSession tmux(place);
  OpenPage(tmux, port);
  CapturedScreen s = tmux.WaitFor([](const CapturedScreen& c) { return HeadSays(c, "retry at "); });
  std::string head = TrimTrailing(s.TextAt(2, 1, 80));
  EXPECT_NE(head.find("  W9XYZ  refused, retry at "), std::string::npos) << s.Dump();
  EXPECT_EQ(head.substr(head.size() - 18), "0 spots  no filter") << s.Dump();
  EXPECT_EQ(TrimTrailing(s.TextAt(4, 1, 80)),
            "127.0.0.1:" + std::to_string(port) + " refuses the connection (no node on that port)")
      << s.Dump();
  LeaveProgram(tmux);
}

TEST_F(SpotsPageTerminal, ANodeThatDropsIsTriedAgainAndTheHeadRowSaysWhen) {
  TimedNode node("drop", system_clock::now());
  ProgramSession tmux(place);
  OpenPage(tmux, node.Port());
  CapturedScreen s = tmux.WaitFor([](const CapturedScreen& c) { return HeadSays(c, "lost, retry at "); });
  // The moment of the retry by the UTC clock, about 5 s on: no countdown.
  std::string head = s.TextAt(2, 1, 80);
  std::size_t at = head.find("retry at ") + 9;
  ASSERT_EQ(head.substr(at + 8, 1), "Z") << s.Dump();
  std::time_t t = system_clock::to_time_t(system_clock::now());
  std::tm utc{};
  gmtime_r(&t, &utc);
  int said =
      std::stoi(head.substr(at, 2)) * 3600 + std::stoi(head.substr(at + 3, 2)) * 60 + std::stoi(head.substr(at + 6, 2));
  int ahead = (said - (utc.tm_hour * 3600 + utc.tm_min * 60 + utc.tm_sec) + 86400) % 86400;
  EXPECT_LE(ahead, 7) << s.Dump();
  // The line cut by the drop is no spot; the one before it is kept.
  EXPECT_EQ(s.TextAt(5, 16, 6), "JA1NEW");
  EXPECT_EQ(s.TextAt(6, 1, 80), std::string(80, ' '));
  // Five seconds on, connected again.
  s = tmux.WaitFor([](const CapturedScreen& c) { return HeadSays(c, "connected"); }, seconds(15));
  EXPECT_TRUE(HeadSays(s, "connected")) << s.Dump();
  std::string log = node.Log();
  std::size_t connects = 0;
  for (std::size_t at = log.find("connect\n"); at != std::string::npos; at = log.find("connect\n", at + 1)) ++connects;
  EXPECT_GE(connects, 2u) << log;
  LeaveProgram(tmux);
}

// Connected and quiet, the page sleeps until a key, a line, a signal or its
// minute's tick: no wakeups in between.
TEST_F(SpotsPageTerminal, ConnectedAndQuietThePageDoesNotWakeUp) {
  TimedNode node("dxspider", system_clock::now());
  ProgramSession tmux(place);
  OpenPage(tmux, node.Port());
  tmux.WaitFor([](const CapturedScreen& c) { return c.Contains("RA9OAA") && c.TextAt(24, 1, 4) != "    "; });
  ASSERT_NE(pid, 0);
  // The node has said all it has; what the last frame set going comes to rest.
  std::this_thread::sleep_for(milliseconds(1000));
  constexpr int SampleSeconds = 3;
  long before = Wakeups(pid);
  std::this_thread::sleep_for(seconds(SampleSeconds));
  long after = Wakeups(pid);
  ASSERT_GE(before, 0);
  ASSERT_GE(after, 0) << "the program is still waiting";
  // The minute's tick may fall in the sample, and its frame's write.
  EXPECT_LE(after - before, 2) << "wakeups in " << SampleSeconds << " s connected and quiet";
  LeaveProgram(tmux);
}

// The slow node spells its prompt and its one spot a byte a second; the
// clock stands at 12:40 so that its spot of 12:34 is fresh.
TEST_F(SpotsPageTerminal, TheToneSoundsForANewSpotWhenSwitchedOn) {
  if (FakeTimeLibrary().empty()) GTEST_FAIL() << "faketime is needed for the spot's time";
  TestClusterNode node("slow");
  ASSERT_TRUE(node.Running());
  TempDirectory sound("tarvek-tone");
  fs::path played = sound / "played.raw";
  fs::path config =
      sound.Write("asound.conf", "pcm.!default {\n  type file\n  slave.pcm \"nowhere\"\n  file \"" + played.string() +
                                     "\"\n  format \"raw\"\n}\npcm.nowhere { type null }\n");
  std::vector<std::string> environment = {"ALSA_CONFIG_PATH=" + config.string(), "LD_PRELOAD=" + FakeTimeLibrary(),
                                          "FAKETIME=@2027-01-04 12:40:00", "FAKETIME_DONT_FAKE_MONOTONIC=1"};
  const char* sanitizer = std::getenv("ASAN_OPTIONS");
  environment.push_back(std::string("ASAN_OPTIONS=") + (sanitizer ? std::string(sanitizer) + ":" : "") +
                        "verify_asan_link_order=0");
  ProgramSession tmux(place, {environment});
  OpenPage(tmux, node.Port());
  tmux.Type("a");
  CapturedScreen s = tmux.WaitFor([](const CapturedScreen& c) { return HeadSays(c, "  tone"); });
  ASSERT_TRUE(HeadSays(s, "  tone")) << s.Dump();
  // The start tone has long ended: what was played so far is its samples.
  std::this_thread::sleep_for(milliseconds(300));
  std::size_t before = ReadFile(played).size();
  s = tmux.WaitFor([](const CapturedScreen& c) { return c.Contains("K1ABC"); }, seconds(60));
  ASSERT_TRUE(s.Contains("K1ABC")) << s.Dump();
  std::this_thread::sleep_for(milliseconds(500));
  std::string after = ReadFile(played);
  ASSERT_GT(after.size(), before) << "the spot's tone was played";
  bool sounded = false;
  for (std::size_t i = before; i < after.size(); ++i) sounded = sounded || after[i] != 0;
  EXPECT_TRUE(sounded) << "and it is no silence";
  LeaveProgram(tmux);
}

}  // namespace tarvek

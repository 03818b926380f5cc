// ROTATOR.CFG for each way a rotator can fail, read by rotator_try as a
// program of its own in a directory of its own: what it prints is the one
// line the page would show, and nothing else of hamlib's reaches its output.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/rotator/rotator_processes.h"
#include "tests/support/temp_directory.h"

namespace tarvek {

namespace {

namespace fs = std::filesystem;
using std::chrono::seconds;

// A pseudo-terminal whose far end nobody answers on.
struct Pty {
  Pty() {
    char path[256] = {};
    if (openpty(&master, &slave, path, nullptr, nullptr) == 0) name = path;
  }
  ~Pty() {
    close(master);
    close(slave);
  }
  int master = -1;
  int slave = -1;
  std::string name;
};

class RotatorTry : public ::testing::Test {
 protected:
  void SetUp() override {
    // A copy of the program, where the user nobody may run it.
    fs::permissions(directory.Path(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                          fs::perms::others_read | fs::perms::others_exec);
    fs::copy_file(TARVEK_ROTATOR_TRY, program);
    fs::permissions(program, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                 fs::perms::others_read | fs::perms::others_exec);
  }

  void Write(const std::string& text) {
    std::ofstream out(directory / "ROTATOR.CFG", std::ios::binary);
    out << text;
    out.close();
    chmod((directory / "ROTATOR.CFG").c_str(), 0644);
  }

  // The program's one line, checked to be all it wrote; run by the command
  // before it where one is given.
  std::string Line(int bearing, bool asNobody = false, std::vector<std::string> command = {}) {
    command.insert(command.end(), {program.string(), std::to_string(bearing), "20"});
    ProgramRun run = RunProgram(command, seconds(40), ProgramStart{directory.Path(), asNobody});
    EXPECT_FALSE(run.TimedOut);
    EXPECT_EQ(run.Status, 0);
    EXPECT_EQ(run.Errors, "") << "hamlib's own words reached the terminal";
    std::string out = run.Out;
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << out;
    if (!out.empty() && out.back() == '\n') out.pop_back();
    EXPECT_LE(out.size(), 78U) << out;
    return out;
  }

  TempDirectory directory{"tarvek-rottry-"};
  fs::path program = directory / "rotator_try";
};

TEST_F(RotatorTry, NoFileOrOnlyCommentsIsNoRotator) {
  EXPECT_EQ(Line(90), "(no rotator)");
  Write("# 2 localhost:4533\n\n");
  EXPECT_EQ(Line(90), "(no rotator)");
}

TEST_F(RotatorTry, MalformedFileNamesItsLine) {
  struct Case {
    const char* Text;
    const char* Line;
  };
  for (const Case& c :
       {Case{"9999 /dev/ttyUSB0\n", "ROTATOR.CFG line 1: hamlib has no rotator model 9999 (see rotctl -l)"},
        Case{"# rotator\nGS232 /dev/ttyUSB0\n",
             "ROTATOR.CFG line 2: the model is a number from rotctl -l, not \"GS232\""},
        Case{"603\n", "ROTATOR.CFG line 1: model 603 needs its serial device, e.g. /dev/ttyUSB0"},
        Case{"603 /dev/ttyUSB0 9600 even\n", "ROTATOR.CFG line 1: after model, device and speed comes \"even\""},
        Case{"\xEF\xBB\xBF"
             "9999\r\n",
             "ROTATOR.CFG line 1: hamlib has no rotator model 9999 (see rotctl -l)"},
        Case{"0\n", "ROTATOR.CFG line 1: hamlib has no rotator model 0 (see rotctl -l)"},
        Case{"603 9600\n", "ROTATOR.CFG line 1: model 603 needs its serial device before the speed 9600"}}) {
    Write(c.Text);
    EXPECT_EQ(Line(90), c.Line);
  }
}

TEST_F(RotatorTry, UnreadableFileIsAFault) {
  Write("2 localhost:4533\n");
  chmod((directory / "ROTATOR.CFG").c_str(), 0);
  EXPECT_EQ(Line(90, true), "ROTATOR.CFG: cannot be read: Permission denied");
}

TEST_F(RotatorTry, SerialDeviceMissingBusyForbiddenOrSilent) {
  Write("603 /dev/tarvek-no-such-port 9600\n");
  EXPECT_EQ(Line(90), "Rotator: no device /dev/tarvek-no-such-port (is it plugged in?)");

  // In use by a program that has it for itself alone (as a rotctld has).
  Pty busy;
  ASSERT_FALSE(busy.name.empty());
  chmod(busy.name.c_str(), 0666);
  ASSERT_EQ(ioctl(busy.slave, TIOCEXCL), 0);
  Write("603 " + busy.name + " 9600\n");
  EXPECT_EQ(Line(90, true), "Rotator: " + busy.name + " is busy: another program uses it");

  Pty forbidden;
  chmod(forbidden.name.c_str(), 0600);
  Write("603 " + forbidden.name + "\n");
  if (geteuid() == 0) {
    EXPECT_EQ(Line(90, true), "Rotator: no permission to use " + forbidden.name);
  }

  Pty silent;
  Write("603 " + silent.name + " 4800\n");
  EXPECT_EQ(Line(90), "Rotator: no answer from " + silent.name);
}

TEST_F(RotatorTry, DaemonMissingSilentRefusingOrTurning) {
  int closed = FreeLoopbackPort();
  Write("2 127.0.0.1:" + std::to_string(closed) + "\n");
  EXPECT_EQ(Line(90), "Rotator: nothing answers at 127.0.0.1:" + std::to_string(closed) + " (is rotctld running?)");

  RotctldDaemon stopped;
  ASSERT_TRUE(stopped.Running());
  stopped.Stop();
  Write("2 " + stopped.Address() + "\n");
  EXPECT_EQ(Line(90), "Rotator: no answer from " + stopped.Address());
  stopped.Continue();

  RotctldDaemon lifted("min_el=10");
  ASSERT_TRUE(lifted.Running());
  Write("2 " + lifted.Address() + "\n");
  EXPECT_EQ(Line(273), "Rotator refused 273 degrees: not a position it takes");

  RotctldDaemon working("min_az=-180,max_az=180");
  ASSERT_TRUE(working.Running());
  Write("# the shack\n2 " + working.Address() + "\n");
  EXPECT_EQ(Line(355), "Rotator: sent 355 degrees (as -5), stands at 355");
  std::optional<double> readBack = ReadBackAzimuth(working.Address());
  ASSERT_TRUE(readBack);
  EXPECT_NEAR(*readBack, -5, 0.01);
}

// The host of a rotctld's address is looked up by the rotator's thread
// before hamlib gets it. The name service is made what the case needs in a
// mount namespace of the program's own (unshare, as root): one that knows
// /etc/hosts only, and one whose name server does not answer.
TEST_F(RotatorTry, HostThatCannotBeFoundIsToldByName) {
  if (geteuid() != 0 || RunProgram({"unshare", "--mount", "true"}, seconds(10)).Status != 0) {
    GTEST_SKIP() << "needs root and mount namespaces to set the name service";
  }
  int closed = FreeLoopbackPort();
  struct Case {
    std::string Hosts;     // nsswitch.conf's hosts line
    std::string Resolver;  // resolv.conf
    std::string Entry;
    std::string Line;
  };
  for (const Case& c :
       {Case{"hosts: files", "", "2 no.such.host.invalid:4533", "Rotator: no such host no.such.host.invalid"},
        Case{"hosts: files", "", "2 no.such.host.invalid", "Rotator: no such host no.such.host.invalid"},
        Case{"hosts: dns", "nameserver 127.0.0.1\noptions timeout:1 attempts:1\n", "2 shack.example:4533",
             "Rotator: cannot look up shack.example: no name server answers"},
        // What /etc/hosts holds is found as before.
        Case{"hosts: files", "", "2 localhost:" + std::to_string(closed),
             "Rotator: nothing answers at localhost:" + std::to_string(closed) + " (is rotctld running?)"}}) {
    SCOPED_TRACE(c.Entry);
    fs::path names = directory.Write("nsswitch.conf", c.Hosts + "\n");
    fs::path resolver = directory.Write("resolv.conf", c.Resolver);
    Write(c.Entry + "\n");
    std::vector<std::string> inNamespace = {
        "unshare",
        "--mount",
        "--propagation",
        "private",
        "sh",
        "-c",
        "mount --bind \"$1\" /etc/nsswitch.conf && mount --bind \"$2\" /etc/resolv.conf && shift 2 && exec \"$@\"",
        "sh",
        names.string(),
        resolver.string()};
    EXPECT_EQ(Line(90, false, inNamespace), c.Line);
  }
}

TEST_F(RotatorTry, DummyNeedsNoDevice) {
  Write("1\n");
  EXPECT_EQ(Line(0), "Rotator: sent 0 degrees, stands at 0");
}

}  // namespace

}  // namespace tarvek

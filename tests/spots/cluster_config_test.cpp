/*
 * Checks how a cluster node's address is read, from CLUSTER.CFG or from a HOST:PORT argument, into
 * a ClusterSetup. Its State is None when no line names a node, Ready when Config is filled, and
 * Fault when Message tells why not. ParseClusterConfig works on text alone; ReadClusterConfig
 * looks in the directory it is given and adds the faults of the file itself.
 */
#include "model/spots/cluster_config.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/temp_directory.h"

namespace tarvek {

TEST(ClusterConfig, TheNodesLine) {
  struct Case {
    std::string Text;
    ClusterConfig Expected;
  };
  // Expected ends with the number of the node's line: 3 after a comment and a blank line. The
  // first line with content decides, so "ignored 1" is passed over, and a small call is made
  // capitals. The literal is split after \xBF because the digits of 192 would otherwise be taken
  // into the hex escape.
  const std::vector<Case> cases = {
      {"dxc.example.org 7300\n", {"dxc.example.org", 7300, "", 1}},
      {"# my node\n\n  dxc.example.org 7300 n0call  # comment\n", {"dxc.example.org", 7300, "N0CALL", 3}},
      {"\xEF\xBB\xBF"
       "192.0.2.10 23 W9XYZ-2\r\nignored 1\r\n",
       {"192.0.2.10", 23, "W9XYZ-2", 1}},
      {"[2001:db8::1] 7000\r\n", {"2001:db8::1", 7000, "", 1}},
      {"\tlocalhost\t8000\tKH6XX/W0", {"localhost", 8000, "KH6XX/W0", 1}},
  };
  for (const Case& c : cases) {
    ClusterSetup setup = ParseClusterConfig(c.Text);
    ASSERT_EQ(setup.State, ClusterSetupState::Ready) << c.Text << setup.Message;
    EXPECT_EQ(setup.Config, c.Expected) << c.Text;
  }
  EXPECT_EQ(ParseClusterConfig("").State, ClusterSetupState::None);
  EXPECT_EQ(ParseClusterConfig("\xEF\xBB\xBF# only a comment\r\n\r\n").State, ClusterSetupState::None);
}

TEST(ClusterConfig, FaultsSaidInOneLine) {
  struct Case {
    std::string Text;
    std::string Message;
  };
  const std::vector<Case> cases = {
      {"dxc.example.org", "CLUSTER.CFG line 1: needs HOST PORT [CALL], e.g. dxc.example.org 7300 N0CALL"},
      {"dxc.example.org 0", "CLUSTER.CFG line 1: the port is 1 to 65535, not \"0\""},
      {"dxc.example.org 70000", "CLUSTER.CFG line 1: the port is 1 to 65535, not \"70000\""},
      {"dxc.example.org telnet", "CLUSTER.CFG line 1: the port is 1 to 65535, not \"telnet\""},
      {"2001:db8::1 7000", "CLUSTER.CFG line 1: an IPv6 address goes in brackets: \"[2001:db8::1]\""},
      {"[nonsense] 7000", "CLUSTER.CFG line 1: no host name or address: \"[nonsense]\""},
      {"300.1.1.1 7000", "CLUSTER.CFG line 1: no host name or address: \"300.1.1.1\""},
      {"\n\nhost;rm 23", "CLUSTER.CFG line 3: no host name or address: \"host;rm\""},
      {"host 23 N0\x1b[2JCALL", "CLUSTER.CFG line 1: no callsign: \"N0?[2JCALL\""},
      {"host 23 N0CALL extra", "CLUSTER.CFG line 1: takes HOST PORT [CALL], nothing after: \"extra\""},
  };
  for (const Case& c : cases) {
    ClusterSetup setup = ParseClusterConfig(c.Text);
    EXPECT_EQ(setup.State, ClusterSetupState::Fault) << c.Text;
    EXPECT_EQ(setup.Message, c.Message) << c.Text;
    EXPECT_LE(setup.Message.size(), 78u);
  }
}

TEST(ClusterConfig, FoundInTheWorkingDirectoryOnly) {
  TempDirectory dir("cluster-config");
  EXPECT_EQ(ReadClusterConfig(dir.Path()).State, ClusterSetupState::None);
  dir.Write("CLUSTER.CFG", "dxc.example.org 7300\n");
  ClusterSetup setup = ReadClusterConfig(dir.Path());
  ASSERT_EQ(setup.State, ClusterSetupState::Ready);
  EXPECT_EQ(setup.Config.Port, 7300);

  TempDirectory other("cluster-config");
  std::filesystem::create_directory(other / "CLUSTER.CFG");
  EXPECT_EQ(ReadClusterConfig(other.Path()).Message, "CLUSTER.CFG: it is a directory");
  TempDirectory fifo("cluster-config");
  // A plain blocking open for reading waits until a FIFO has a writer, and this one has none, so
  // such a read would hang the test.
  ASSERT_EQ(mkfifo((fifo / "CLUSTER.CFG").c_str(), 0600), 0);
  EXPECT_EQ(ReadClusterConfig(fifo.Path()).Message, "CLUSTER.CFG: it is no plain file");  // and no wait
  TempDirectory big("cluster-config");
  // The 70000 bytes are one long comment, which by its text alone would be None; the size, over
  // 65536, makes it a fault instead.
  big.Write("CLUSTER.CFG", std::string(70000, '#'));
  EXPECT_EQ(ReadClusterConfig(big.Path()).Message, "CLUSTER.CFG: it is larger than 64 KiB; it needs one line");
}

// The example installed beside ROTATOR.CFG's names no node as it stands, and
// each of its example lines does once its '#' is taken off.
TEST(ClusterConfig, TheInstalledExample) {
  std::string text = ReadWholeFile(TARVEK_CLUSTER_EXAMPLE);
  ASSERT_FALSE(text.empty());
  EXPECT_EQ(ParseClusterConfig(text).State, ClusterSetupState::None);
  for (const char* line : {"#   dxc.example.org 7300", "#   dxc.example.org 8000 N0CALL-2",
                           "#   telnet.reversebeacon.net 7000", "#   [2001:db8::10] 7373"}) {
    ASSERT_NE(text.find(std::string(line) + "\n"), std::string::npos) << line;
    // Only the '#' is taken off; the spaces after it stay, and the parser has to skip them.
    EXPECT_EQ(ParseClusterConfig(std::string(line).substr(1)).State, ClusterSetupState::Ready) << line;
  }
}

TEST(ClusterConfig, AddressOfTheCommandLine) {
  ClusterSetup setup = ReadClusterAddress("dxc.example.org:7300");
  ASSERT_EQ(setup.State, ClusterSetupState::Ready);
  EXPECT_EQ(setup.Config.Host, "dxc.example.org");
  EXPECT_EQ(ClusterAddressText(setup.Config), "dxc.example.org:7300");
  setup = ReadClusterAddress("[::1]:7000");
  ASSERT_EQ(setup.State, ClusterSetupState::Ready);
  // Brackets belong to the written form only: Host holds the bare address and ClusterAddressText
  // puts them back. Without them, as in "::1:7000" below, the port's colon cannot be told from the
  // address's own, so that is a fault.
  EXPECT_EQ(setup.Config.Host, "::1");
  EXPECT_EQ(ClusterAddressText(setup.Config), "[::1]:7000");
  for (const char* bad : {"dxc.example.org", "::1:7000", "host:", ":23", "host:port"})
    EXPECT_EQ(ReadClusterAddress(bad).State, ClusterSetupState::Fault) << bad;
}

}  // namespace tarvek

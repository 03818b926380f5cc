// A DX cluster node of the tests' own on loopback (tests/cluster/cluster_node.py),
// started on a free port in one of its scenarios and killed when the object
// goes: "dxspider" (option bytes, login prompt, banner, sh/dx, live spots
// in each family's form, WWV and announcements, a 10 KiB line, escape
// sequences), "drop" (drops mid-line), "password", "refuse", "silent"
// (never prompts), "slow" (one byte a second).
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>

namespace tarvek {

// The fixture lines the node sends, written from the node families' formats.
std::filesystem::path ClusterFixture(const std::string& name);

class TestClusterNode {
 public:
  // What the client sends is logged to log (repr() of each read, "connect"
  // for each connection), when it is given.
  explicit TestClusterNode(const std::string& scenario, const std::filesystem::path& log = {});
  ~TestClusterNode();
  TestClusterNode(const TestClusterNode&) = delete;
  TestClusterNode& operator=(const TestClusterNode&) = delete;

  bool Running() const { return pid_ > 0; }
  int Port() const { return port_; }
  void Kill();

 private:
  pid_t pid_ = -1;
  int port_ = 0;
};

}  // namespace tarvek

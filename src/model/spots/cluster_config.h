// CLUSTER.CFG: which DX cluster node the station reads, one line
// "HOST PORT [CALL]", found in the working directory as ROTATOR.CFG is.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace tarvek {

inline constexpr const char* ClusterConfigName = "CLUSTER.CFG";

struct ClusterConfig {
  std::string Host;  // a name, an IPv4 address, or an IPv6 address without its brackets
  int Port = 0;      // 1 to 65535
  std::string Call;  // the login call the line names, in capitals; empty: the station's own
  int LineNumber = 0;
  friend bool operator==(const ClusterConfig&, const ClusterConfig&) = default;
};

enum class ClusterSetupState {
  None,   // no CLUSTER.CFG, or one with nothing but blanks and comments
  Ready,  // Config holds the node
  Fault,  // Message says what is wrong
};

struct ClusterSetup {
  ClusterSetupState State = ClusterSetupState::None;
  ClusterConfig Config;
  std::string Message;  // Fault: one line of at most 78 printable characters
};

// Reads CLUSTER.CFG's text: byte-order marks at its start skipped, CR LF
// read as LF, blank lines and lines whose first non-blank is '#' skipped, a
// '#' field starts a comment; the first other line is "HOST PORT [CALL]".
// HOST is a host name (letters, digits, '-', '.'), a dotted IPv4 address or
// "[IPv6]"; PORT 1 to 65535; CALL letters, digits, '/' and '-'. Later
// lines are not read.
ClusterSetup ParseClusterConfig(std::string_view text);

// CLUSTER.CFG in directory (the working directory only, as ROTATOR.CFG):
// none, the node, or why the file cannot serve (missing is None; no plain
// file, unreadable or over 64 KiB is a Fault). Never waits on a FIFO.
ClusterSetup ReadClusterConfig(const std::filesystem::path& directory = ".");

// "HOST:PORT" or "[IPv6]:PORT" as a command line names a node (no call).
ClusterSetup ReadClusterAddress(std::string_view text);

// "dx.example.org:7300", "[::1]:7300".
std::string ClusterAddressText(const ClusterConfig& config);

}  // namespace tarvek

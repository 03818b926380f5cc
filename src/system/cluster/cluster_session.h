// The connection to a DX cluster node, driven by its caller's own wait: the
// caller polls ClusterDescriptor for ClusterPollEvents (with its keys) until
// ClusterDeadline, then calls ClusterStep, which reads what is ready and
// hands back whole lines, filtered. Names are resolved on a thread of their
// own, so that nothing here blocks; telnet options are refused; the login
// prompt is answered with the call and "sh/dx/30" asked; a lost connection
// is tried again after a growing wait.
#pragma once

#include <chrono>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "model/spots/cluster_config.h"

namespace tarvek {

using ClusterClock = std::chrono::steady_clock;

enum class ClusterState {
  Resolving,   // the host's name is being looked up
  Connecting,  // the TCP connection is being made
  LoggingIn,   // connected: waiting for the login prompt
  Connected,   // the call was sent: lines come as the node sends them
  Waiting,     // lost (or never made): trying again at RetryAt
  Stopped,     // given up for good: a refused login or a password prompt; Problem says why
};

// The waits between tries, and how long a prompt is waited for.
inline constexpr std::chrono::seconds ClusterFirstRetry{5};
inline constexpr std::chrono::seconds ClusterLongestRetry{300};
inline constexpr std::chrono::seconds ClusterPromptWait{5};
// A prompt still coming is waited for while bytes come closer than this.
inline constexpr std::chrono::seconds ClusterPromptQuiet{2};
inline constexpr std::chrono::seconds ClusterConnectWait{20};
inline constexpr std::chrono::seconds ClusterResolveWait{20};
// No more than this many tries in any minute.
inline constexpr int ClusterTriesPerMinute = 3;
// A line longer than this (without its line end) is passed over (and
// counted), never half read.
inline constexpr std::size_t ClusterLongestLine = 4096;

struct ClusterResolve;  // a lookup running on its own thread

// One address the node's name gave, tried in turn.
struct ClusterAddress {
  int Family = 0;
  std::vector<unsigned char> Bytes;  // the sockaddr as getaddrinfo gave it
};

struct ClusterSession {
  ClusterConfig Node;
  std::string LoginCall;
  ClusterState State = ClusterState::Waiting;
  int Socket = -1;
  std::shared_ptr<ClusterResolve> Resolve;
  ClusterClock::time_point StateSince{};  // when the state began
  ClusterClock::time_point RetryAt{};     // Waiting: when the next try begins
  std::chrono::seconds NextWait = ClusterFirstRetry;
  std::vector<ClusterClock::time_point> Tries;  // the tries of the last minute
  std::string Problem;                          // why the last try ended, one line ("" when none)
  std::string Pending;                          // bytes of a line not yet ended
  bool SkippingLongLine = false;                // passing over the rest of a line too long
  bool SkippingPromptRest = false;              // passing over the blanks and line end after a prompt
  int TelnetState = 0;                          // where in a telnet command the bytes stand
  int TelnetCommand = 0;                        // the WILL, WONT, DO or DONT whose option comes next
  int SubnegotiationBytes = 0;                  // the bytes of the subnegotiation being passed over
  std::vector<bool> Refused;                    // the options answered on this connection (256)
  std::vector<ClusterAddress> Addresses;        // what the name gave, and the one being tried
  std::size_t AddressIndex = 0;
  std::string LastLine;  // the last line received since the call went out
  int LinesSinceLogin = 0;
  ClusterClock::time_point LoginAt{};      // when the call went out
  ClusterClock::time_point ConnectedAt{};  // when the connection was made
  ClusterClock::time_point LastDataAt{};   // when the node last sent bytes
  std::string Outgoing;                    // bytes still to be written
  bool LoggedIn = false;                   // the call went out on this connection
  bool Asked = false;                      // sh/dx/30 went out on this connection
  long long LinesRead = 0;
  long long LongLines = 0;  // lines passed over as longer than ClusterLongestLine
  int Connections = 0;      // connections made so far
  bool NameFailed = false;  // the last lookup of the name gave no address (tried again all the same)
};

// A session that starts its first try at now.
ClusterSession StartCluster(const ClusterConfig& node, const std::string& loginCall, ClusterClock::time_point now);

// The descriptor the caller waits on, -1 while waiting to try again (or
// stopped): then only the deadline matters.
int ClusterDescriptor(const ClusterSession& session);

// The poll(2) events to wait for on it: POLLIN, with POLLOUT while the
// connection is being made or bytes wait to go out.
short ClusterPollEvents(const ClusterSession& session);

// When the session must be stepped even if nothing arrives: the next try,
// the end of the prompt's wait, a connection or lookup that takes too long.
// time_point::max() when nothing is due.
ClusterClock::time_point ClusterDeadline(const ClusterSession& session);

// Does what is due at now: reads what the descriptor holds (without
// waiting), answers telnet options and the login prompt, and moves on the
// tries. Each complete line received is appended to lines, its line end
// taken away, with every control byte and escape sequence dropped.
void ClusterStep(ClusterSession& session, ClusterClock::time_point now, std::vector<std::string>& lines);

// One line for a status row: "connecting", "connected", "lost, retrying in
// 25 s", "dx.example.org: no such host, retrying in 5 s", "login refused:
// ...", "the node asks for a password: a registered call (not supported)".
std::string ClusterStateText(const ClusterSession& session, ClusterClock::time_point now);

// Says "bye" if connected and closes the connection.
void StopCluster(ClusterSession& session);

}  // namespace tarvek

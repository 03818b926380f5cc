#include "system/cluster/cluster_session.h"

#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <thread>

#include "model/spots/spot_line.h"

namespace tarvek {

// The lookup of the node's name, on a thread of its own: getaddrinfo may
// wait many seconds on a name server, and the page must not. The thread
// writes one byte to its end of a socket pair when it is done; the session
// waits on the other end like on any descriptor, and may walk away from a
// lookup that takes too long (the thread then ends on its own).
struct ClusterResolve {
  std::mutex Lock;
  bool Done = false;
  int Error = 0;  // getaddrinfo's
  std::vector<ClusterAddress> Addresses;
  int ReadEnd = -1;   // the session's
  int WriteEnd = -1;  // the thread's
};

namespace {

constexpr std::size_t LargestReadPerStep = 64 * 1024;
constexpr std::size_t LongestProblem = 78;
constexpr int LongestSubnegotiation = 256;
constexpr unsigned char Iac = 255, Dont = 254, Do = 253, Wont = 252, Will = 251, Sb = 250, Se = 240;

std::string Lower(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

std::string Trimmed(std::string_view text) {
  std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  std::size_t last = text.find_last_not_of(' ');
  return std::string(text.substr(first, last - first + 1));
}

std::string Cut(std::string text, std::size_t longest = LongestProblem) {
  if (text.size() > longest) {
    // Cut between two UTF-8 characters, never inside one.
    std::size_t at = longest - 3;
    while (at > 0 && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) --at;
    text = text.substr(0, at) + "...";
  }
  return text;
}

void CloseDescriptor(int& fd) {
  if (fd >= 0) close(fd);
  fd = -1;
}

// The node's name as the messages show it, made printable.
std::string NodeName(const ClusterSession& session) { return PrintableText(ClusterAddressText(session.Node)); }
std::string HostName(const ClusterSession& session) { return PrintableText(session.Node.Host); }

void ResolveOnThread(std::shared_ptr<ClusterResolve> resolve, std::string host, std::string port) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_flags = AI_ADDRCONFIG;
  addrinfo* found = nullptr;
  int error = getaddrinfo(host.c_str(), port.c_str(), &hints, &found);
  std::vector<ClusterAddress> addresses;
  if (error == 0) {
    for (addrinfo* at = found; at != nullptr; at = at->ai_next) {
      ClusterAddress address;
      address.Family = at->ai_family;
      const auto* bytes = reinterpret_cast<const unsigned char*>(at->ai_addr);
      address.Bytes.assign(bytes, bytes + at->ai_addrlen);
      addresses.push_back(std::move(address));
    }
    freeaddrinfo(found);
  }
  {
    std::lock_guard<std::mutex> guard(resolve->Lock);
    resolve->Done = true;
    resolve->Error = error;
    resolve->Addresses = std::move(addresses);
  }
  char done = 1;
  // MSG_NOSIGNAL: the session may have closed its end and gone.
  while (send(resolve->WriteEnd, &done, 1, MSG_NOSIGNAL) < 0 && errno == EINTR) {
  }
  close(resolve->WriteEnd);
}

void EndResolve(ClusterSession& session) {
  if (session.Resolve) CloseDescriptor(session.Resolve->ReadEnd);
  session.Resolve.reset();
}

void CloseConnection(ClusterSession& session) {
  CloseDescriptor(session.Socket);
  EndResolve(session);
  session.Pending.clear();
  session.SkippingLongLine = false;
  session.SkippingPromptRest = false;
  session.TelnetState = 0;
  session.Outgoing.clear();
  session.LoggedIn = false;
  session.Asked = false;
  session.LastLine.clear();
  session.LinesSinceLogin = 0;
}

// The next try is due after the wait, which then doubles up to five
// minutes, and never sooner than a minute after the try three back.
void ScheduleRetry(ClusterSession& session, ClusterClock::time_point now) {
  session.State = ClusterState::Waiting;
  session.StateSince = now;
  session.RetryAt = now + session.NextWait;
  session.NextWait = std::min<std::chrono::seconds>(session.NextWait * 2, ClusterLongestRetry);
  if (session.Tries.size() >= static_cast<std::size_t>(ClusterTriesPerMinute)) {
    ClusterClock::time_point third = session.Tries[session.Tries.size() - ClusterTriesPerMinute];
    session.RetryAt = std::max(session.RetryAt, third + std::chrono::minutes(1));
  }
}

void Fail(ClusterSession& session, ClusterClock::time_point now, std::string problem) {
  bool longConnected = session.State == ClusterState::Connected && now - session.ConnectedAt >= ClusterLongestRetry;
  CloseConnection(session);
  if (longConnected) session.NextWait = ClusterFirstRetry;
  session.Problem = Cut(std::move(problem));
  ScheduleRetry(session, now);
}

void Stop(ClusterSession& session, ClusterClock::time_point now, std::string problem) {
  CloseConnection(session);
  session.Problem = Cut(std::move(problem));
  session.State = ClusterState::Stopped;
  session.StateSince = now;
}

void BeginTry(ClusterSession& session, ClusterClock::time_point now) {
  CloseConnection(session);
  session.Tries.push_back(now);
  if (session.Tries.size() > static_cast<std::size_t>(ClusterTriesPerMinute))
    session.Tries.erase(session.Tries.begin());
  auto resolve = std::make_shared<ClusterResolve>();
  int pair[2];
  if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, pair) != 0) {
    Fail(session, now, std::string("cannot look up the node's name: ") + std::strerror(errno));
    return;
  }
  resolve->ReadEnd = pair[0];
  resolve->WriteEnd = pair[1];
  try {
    std::thread(ResolveOnThread, resolve, session.Node.Host, std::to_string(session.Node.Port)).detach();
  } catch (const std::exception&) {
    close(pair[1]);
    close(pair[0]);
    Fail(session, now, "cannot look up the node's name: no thread");
    return;
  }
  session.Resolve = resolve;
  session.State = ClusterState::Resolving;
  session.StateSince = now;
}

std::string ConnectProblem(const ClusterSession& session, int error) {
  if (error == ECONNREFUSED) return NodeName(session) + " refuses the connection (no node on that port)";
  if (error == ETIMEDOUT) return NodeName(session) + " does not answer";
  return NodeName(session) + ": " + std::strerror(error);
}

// Starts connecting to the address at AddressIndex, or the next that can
// be tried; false (with the reason in error) when none is left.
bool ConnectNext(ClusterSession& session, ClusterClock::time_point now, int& error) {
  while (session.AddressIndex < session.Addresses.size()) {
    const ClusterAddress& address = session.Addresses[session.AddressIndex];
    int fd = socket(address.Family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) {
      error = errno;
      ++session.AddressIndex;
      continue;
    }
    int result = connect(fd, reinterpret_cast<const sockaddr*>(address.Bytes.data()),
                         static_cast<socklen_t>(address.Bytes.size()));
    if (result == 0 || errno == EINPROGRESS) {
      session.Socket = fd;
      session.State = ClusterState::Connecting;
      session.StateSince = now;
      return true;
    }
    error = errno;
    close(fd);
    ++session.AddressIndex;
  }
  return false;
}

void Connected(ClusterSession& session, ClusterClock::time_point now) {
  session.State = ClusterState::LoggingIn;
  session.StateSince = now;
  session.ConnectedAt = now;
  session.LastDataAt = now;
  session.Refused.assign(256, false);
  ++session.Connections;
}

void Send(ClusterSession& session, std::string_view bytes) { session.Outgoing.append(bytes); }

void Flush(ClusterSession& session, ClusterClock::time_point now) {
  while (!session.Outgoing.empty() && session.Socket >= 0) {
    ssize_t sent = send(session.Socket, session.Outgoing.data(), session.Outgoing.size(), MSG_NOSIGNAL);
    if (sent < 0 && errno == EINTR) continue;
    if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
    if (sent < 0) {
      Fail(session, now, "lost: " + std::string(std::strerror(errno)));
      return;
    }
    session.Outgoing.erase(0, static_cast<std::size_t>(sent));
  }
}

void SendCall(ClusterSession& session, ClusterClock::time_point now) {
  Send(session, session.LoginCall + "\r\n");
  session.LoggedIn = true;
  session.LoginAt = now;
  session.State = ClusterState::Connected;
  session.StateSince = now;
}

void AskForSpots(ClusterSession& session) {
  Send(session, "sh/dx/30\r\n");
  session.Asked = true;
}

// What a node writes to ask for the call: "login:", "Please enter your
// call:", "Please enter your callsign:", "call:", "callsign:". A prompt still
// coming (no line end yet) counts only once its colon is there: "login" of
// a slowly sent "login: " is not yet the prompt. Without a colon the prompt
// counts as a whole line, or when the prompt's wait runs out.
bool IsLoginPrompt(std::string_view text, bool wholeLine) {
  std::string lower = Lower(Trimmed(text));
  if (lower.ends_with("login:") || lower.ends_with("call:") || lower.ends_with("callsign:")) return true;
  if (!wholeLine) return false;
  return lower.find("enter your call") != std::string::npos || lower.ends_with("login") ||
         lower.ends_with("your call") || lower.ends_with("callsign");
}

bool IsPasswordPrompt(std::string_view text) {
  std::string lower = Lower(Trimmed(text));
  return lower.ends_with("password:") || lower.ends_with("password") || lower.ends_with("passwd:");
}

// What nodes write before they close on a call they will not take. A node
// that says to come back ("the node is full, please try again later") is
// busy, not refusing the call: that is a dropped connection, tried again.
bool IsRefusal(std::string_view text) {
  std::string lower = Lower(text);
  for (std::string_view words : {"try again", "try later", "later", "node is full", "too many users", "busy"})
    if (lower.find(words) != std::string::npos) return false;
  for (std::string_view words : {"invalid call", "not a valid call", "not allowed", "access denied", "refused",
                                 "is not registered", "not authori", "rejected", "banned", "locked out"})
    if (lower.find(words) != std::string::npos) return true;
  return false;
}

// The node's prompt after the banner: "N0CALL de NODE-1  4-Jan-2027 1200Z dxspider >".
bool IsNodePrompt(std::string_view text) {
  std::string trimmed = Trimmed(text);
  return trimmed.ends_with('>') && !trimmed.ends_with("->");
}

// A prompt answered before its line ended: its text is dropped, and so is
// the rest of its line (blanks, CR LF) that may come after.
void EndPrompt(ClusterSession& session) {
  session.Pending.clear();
  session.SkippingPromptRest = true;
}

// A prompt written without a line end: what is pending when the bytes stop.
void LookAtText(ClusterSession& session, ClusterClock::time_point now, std::string_view text, bool wholeLine) {
  if (session.State == ClusterState::LoggingIn && IsLoginPrompt(text, wholeLine)) {
    SendCall(session, now);
    // A prompt without a line end is answered, not the start of the next
    // line; the blanks that may still come after it are its own.
    if (!wholeLine) EndPrompt(session);
    return;
  }
  // Only a prompt asks: the text at the very end of what came, with no line
  // end after it. A banner line that mentions a password ("please set a
  // password with: set/password") asks nothing.
  if (session.LoggedIn && !wholeLine && session.LinesSinceLogin < 50 && IsPasswordPrompt(text)) {
    Stop(session, now,
         "the node asks a password for " + PrintableText(session.LoginCall) + ": a registered call cannot log in here");
    return;
  }
  if (session.LoggedIn && !session.Asked && IsNodePrompt(text)) {
    AskForSpots(session);
    if (!wholeLine) EndPrompt(session);
  }
}

void LineEnded(ClusterSession& session, ClusterClock::time_point now, std::vector<std::string>& lines) {
  std::string_view pending = session.Pending;
  if (!pending.empty() && pending.back() == '\r') pending.remove_suffix(1);
  std::string line = PrintableText(pending);
  session.Pending.clear();
  ++session.LinesRead;
  if (session.LoggedIn) {
    ++session.LinesSinceLogin;
    if (!Trimmed(line).empty()) session.LastLine = line;
  }
  LookAtText(session, now, line, true);
  lines.push_back(std::move(line));
}

void DataByte(ClusterSession& session, ClusterClock::time_point now, unsigned char byte,
              std::vector<std::string>& lines) {
  if (byte == '\n' && session.SkippingPromptRest) {
    session.SkippingPromptRest = false;
    return;
  }
  if (byte == '\n') {
    if (session.SkippingLongLine) {
      session.SkippingLongLine = false;
      session.Pending.clear();
      return;
    }
    LineEnded(session, now, lines);
    return;
  }
  if (session.SkippingLongLine) return;
  if (byte == 0) return;  // telnet's CR NUL
  if (session.SkippingPromptRest) {
    if (byte == ' ' || byte == '\t' || byte == '\r' || byte == ':' || byte == '>') return;
    session.SkippingPromptRest = false;
  }
  session.Pending += static_cast<char>(byte);
  // The limit is on the line without its line end: the CR of a CR LF after
  // a line of just ClusterLongestLine bytes is let in.
  bool lineEndCr = session.Pending.size() == ClusterLongestLine + 1 && byte == '\r';
  if (session.Pending.size() > ClusterLongestLine && !lineEndCr) {
    session.Pending.clear();
    session.SkippingLongLine = true;
    ++session.LongLines;
  }
}

void TelnetByte(ClusterSession& session, ClusterClock::time_point now, unsigned char byte,
                std::vector<std::string>& lines) {
  switch (session.TelnetState) {
    case 0:
      if (byte == Iac) {
        session.TelnetState = 1;
      } else {
        DataByte(session, now, byte, lines);
      }
      return;
    case 1:  // after IAC
      if (byte == Will || byte == Wont || byte == Do || byte == Dont) {
        session.TelnetCommand = byte;
        session.TelnetState = 2;
      } else if (byte == Sb) {
        session.TelnetState = 3;
        session.SubnegotiationBytes = 0;
      } else {
        if (byte == Iac) DataByte(session, now, byte, lines);
        session.TelnetState = 0;
      }
      return;
    case 2: {  // the option of WILL, WONT, DO, DONT: every option is refused, once
      session.TelnetState = 0;
      bool asks = session.TelnetCommand == Will || session.TelnetCommand == Do;
      if (!asks || session.Refused[byte]) return;
      session.Refused[byte] = true;
      char answer[3] = {static_cast<char>(Iac), static_cast<char>(session.TelnetCommand == Will ? Dont : Wont),
                        static_cast<char>(byte)};
      Send(session, std::string_view(answer, 3));
      return;
    }
    case 3:  // inside a subnegotiation, to IAC SE
      // One that never ends must not swallow the spots after it: past a
      // length no option needs, it is dropped and the bytes are data again.
      if (++session.SubnegotiationBytes > LongestSubnegotiation) {
        session.TelnetState = 0;
        DataByte(session, now, byte, lines);
        return;
      }
      if (byte == Iac) session.TelnetState = 4;
      return;
    default: session.TelnetState = byte == Se ? 0 : 3; return;
  }
}

void ReadReady(ClusterSession& session, ClusterClock::time_point now, std::vector<std::string>& lines) {
  std::size_t total = 0;
  char buffer[8192];
  while (session.Socket >= 0 && total < LargestReadPerStep) {
    ssize_t got = recv(session.Socket, buffer, sizeof buffer, 0);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
    if (got <= 0) {
      int error = got < 0 ? errno : 0;
      bool refused = session.LoggedIn && !session.Asked && session.LinesSinceLogin <= 20 &&
                     IsRefusal(session.LastLine + " " + session.Pending);
      if (refused) {
        std::string said = Trimmed(PrintableText(session.LastLine.empty() ? session.Pending : session.LastLine));
        Stop(session, now, "the node refused the login of " + PrintableText(session.LoginCall) + ": " + said);
      } else if (error == 0 && session.LoggedIn && !session.Asked && !Trimmed(session.LastLine).empty()) {
        // Closed right after the login, with a word that is no refusal of
        // the call: what the node said is the reason, and it is tried again.
        Fail(session, now, "the node closed: " + Trimmed(session.LastLine));
      } else {
        bool plain = error == 0 || error == ECONNRESET || error == EPIPE;
        Fail(session, now, plain ? "lost" : "lost: " + std::string(std::strerror(error)));
      }
      return;
    }
    total += static_cast<std::size_t>(got);
    session.LastDataAt = now;
    for (ssize_t i = 0; i < got && session.Socket >= 0; ++i)
      TelnetByte(session, now, static_cast<unsigned char>(buffer[i]), lines);
  }
  if (session.Socket >= 0 && !session.Pending.empty() && !session.SkippingLongLine) {
    std::string pending = PrintableText(session.Pending);
    LookAtText(session, now, pending, false);
  }
}

void StepResolving(ClusterSession& session, ClusterClock::time_point now) {
  bool done = false;
  int error = 0;
  std::vector<ClusterAddress> addresses;
  {
    std::lock_guard<std::mutex> guard(session.Resolve->Lock);
    done = session.Resolve->Done;
    error = session.Resolve->Error;
    if (done) addresses = session.Resolve->Addresses;
  }
  if (!done) {
    if (now >= session.StateSince + ClusterResolveWait) {
      session.NameFailed = true;
      Fail(session, now, HostName(session) + ": the name server does not answer");
    }
    return;
  }
  EndResolve(session);
  session.NameFailed = error != 0 || addresses.empty();
  if (error != 0 || addresses.empty()) {
    std::string why = error == EAI_NONAME || error == EAI_NODATA || addresses.empty() ? "no such host"
                      : error == EAI_AGAIN ? "the name cannot be looked up now"
                                           : gai_strerror(error);
    Fail(session, now, HostName(session) + ": " + why);
    return;
  }
  session.Addresses = std::move(addresses);
  session.AddressIndex = 0;
  int connectError = 0;
  if (!ConnectNext(session, now, connectError)) Fail(session, now, ConnectProblem(session, connectError));
}

void StepConnecting(ClusterSession& session, ClusterClock::time_point now) {
  pollfd ready{session.Socket, POLLOUT, 0};
  int polled = poll(&ready, 1, 0);
  int error = 0;
  if (polled > 0) {
    socklen_t length = sizeof error;
    if (getsockopt(session.Socket, SOL_SOCKET, SO_ERROR, &error, &length) != 0) error = errno;
    if (error == 0) {
      Connected(session, now);
      return;
    }
  } else if (now < session.StateSince + ClusterConnectWait) {
    return;
  } else {
    error = ETIMEDOUT;
  }
  CloseDescriptor(session.Socket);
  ++session.AddressIndex;
  int nextError = error;
  if (!ConnectNext(session, now, nextError)) Fail(session, now, ConnectProblem(session, error));
}

// When the call goes out if no prompt is seen: the prompt's wait after the
// connection, and the node quiet for a moment (a prompt sent slowly is let
// finish).
ClusterClock::time_point LoginDue(const ClusterSession& session) {
  return std::max(session.StateSince + ClusterPromptWait, session.LastDataAt + ClusterPromptQuiet);
}

}  // namespace

ClusterSession StartCluster(const ClusterConfig& node, const std::string& loginCall, ClusterClock::time_point now) {
  ClusterSession session;
  session.Node = node;
  session.LoginCall = loginCall;
  BeginTry(session, now);
  return session;
}

int ClusterDescriptor(const ClusterSession& session) {
  switch (session.State) {
    case ClusterState::Resolving: return session.Resolve ? session.Resolve->ReadEnd : -1;
    case ClusterState::Connecting:
    case ClusterState::LoggingIn:
    case ClusterState::Connected: return session.Socket;
    case ClusterState::Waiting:
    case ClusterState::Stopped: return -1;
  }
  return -1;
}

short ClusterPollEvents(const ClusterSession& session) {
  switch (session.State) {
    case ClusterState::Resolving: return POLLIN;
    case ClusterState::Connecting: return POLLOUT;
    case ClusterState::LoggingIn:
    case ClusterState::Connected: return static_cast<short>(POLLIN | (session.Outgoing.empty() ? 0 : POLLOUT));
    case ClusterState::Waiting:
    case ClusterState::Stopped: return 0;
  }
  return 0;
}

ClusterClock::time_point ClusterDeadline(const ClusterSession& session) {
  switch (session.State) {
    case ClusterState::Resolving: return session.StateSince + ClusterResolveWait;
    case ClusterState::Connecting: return session.StateSince + ClusterConnectWait;
    case ClusterState::LoggingIn: return LoginDue(session);
    case ClusterState::Connected:
      return session.Asked ? ClusterClock::time_point::max() : session.LoginAt + ClusterPromptWait;
    case ClusterState::Waiting: return session.RetryAt;
    case ClusterState::Stopped: return ClusterClock::time_point::max();
  }
  return ClusterClock::time_point::max();
}

void ClusterStep(ClusterSession& session, ClusterClock::time_point now, std::vector<std::string>& lines) {
  // A few rounds, so that a connection made is read at once.
  for (int round = 0; round < 4; ++round) {
    ClusterState before = session.State;
    switch (session.State) {
      case ClusterState::Resolving: StepResolving(session, now); break;
      case ClusterState::Connecting: StepConnecting(session, now); break;
      case ClusterState::LoggingIn:
      case ClusterState::Connected:
        Flush(session, now);
        if (session.Socket >= 0) ReadReady(session, now, lines);
        if (session.State == ClusterState::LoggingIn && now >= LoginDue(session)) {
          // No prompt came, or one without its colon ("login"): the node
          // waits for the call, and what it wrote so far is the prompt.
          SendCall(session, now);
          if (!session.Pending.empty() && !session.SkippingLongLine) EndPrompt(session);
        }
        if (session.State == ClusterState::Connected && !session.Asked && now >= session.LoginAt + ClusterPromptWait)
          AskForSpots(session);
        Flush(session, now);
        break;
      case ClusterState::Waiting:
        if (now >= session.RetryAt) BeginTry(session, now);
        break;
      case ClusterState::Stopped: break;
    }
    if (session.State == before) break;
  }
}

std::string ClusterStateText(const ClusterSession& session, ClusterClock::time_point now) {
  switch (session.State) {
    case ClusterState::Resolving:
    case ClusterState::Connecting: return "connecting";
    case ClusterState::LoggingIn: return "logging in";
    case ClusterState::Connected: return "connected";
    case ClusterState::Waiting: {
      auto left = std::chrono::ceil<std::chrono::seconds>(session.RetryAt - now).count();
      std::string wait = "retrying in " + std::to_string(std::max<long long>(left, 0)) + " s";
      if (session.Problem.empty() || session.Problem == "lost") return "lost, " + wait;
      // The wait is always said whole; the problem gives way.
      return Cut(session.Problem, LongestProblem - wait.size() - 2) + ", " + wait;
    }
    case ClusterState::Stopped: return session.Problem;
  }
  return {};
}

void StopCluster(ClusterSession& session) {
  if (session.Socket >= 0 && session.LoggedIn) {
    session.Outgoing = "bye\r\n";
    send(session.Socket, session.Outgoing.data(), session.Outgoing.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
  }
  CloseConnection(session);
  session.State = ClusterState::Stopped;
  session.Problem = "closed";
}

}  // namespace tarvek

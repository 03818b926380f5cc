#include "system/rotator/rotctld_probe.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <optional>
#include <thread>

#include "system/rotator/rotator_address.h"
#include "system/rotator/rotator_config.h"

namespace tarvek {

namespace {

using Clock = std::chrono::steady_clock;

// rotctld's request for its protocol version, model and range: a rotctld
// answers it with a line holding a number (or "RPRT" and a code).
constexpr std::string_view StateRequest = "\\dump_state\n";
// The most of an answer that is read: its first line is all that counts.
constexpr std::size_t LongestAnswer = 256;
// rotctld 4.5 may reset a connection that comes right after one that closed,
// so the look waits this long first, and a hang-up is tried once more.
constexpr std::chrono::milliseconds SettleTime{150};

enum class Heard { Nothing, HungUp, Rotctld, Other };

struct Look {
  Heard What = Heard::Nothing;
  std::string Said;  // Other: the first line of the answer
};

int MillisecondsLeft(Clock::time_point deadline) {
  auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
  return static_cast<int>(std::max<decltype(left)>(left, 0));
}

class Socket {
 public:
  explicit Socket(int fd) : fd_(fd) {}
  ~Socket() {
    if (fd_ >= 0) close(fd_);
  }
  Socket(const Socket&) = delete;
  Socket& operator=(const Socket&) = delete;
  int Fd() const { return fd_; }

 private:
  int fd_;
};

// A connection to one of the addresses, made within the deadline; -1 when none takes it.
int Connect(const addrinfo* addresses, Clock::time_point deadline) {
  for (const addrinfo* each = addresses; each != nullptr; each = each->ai_next) {
    int fd = socket(each->ai_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) continue;
    if (connect(fd, each->ai_addr, each->ai_addrlen) == 0) return fd;
    if (errno == EINPROGRESS) {
      pollfd waiting{fd, POLLOUT, 0};
      int error = 0;
      socklen_t length = sizeof error;
      if (poll(&waiting, 1, MillisecondsLeft(deadline)) == 1 &&
          getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) == 0 && error == 0) {
        return fd;
      }
    }
    close(fd);
  }
  return -1;
}

bool IsRotctldLine(std::string_view line) {
  while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.remove_suffix(1);
  if (line.starts_with("RPRT")) return true;
  return !line.empty() && std::all_of(line.begin(), line.end(), [](char c) { return c >= '0' && c <= '9'; });
}

Look LookOnce(const addrinfo* addresses, std::chrono::milliseconds wait) {
  Look look;
  Clock::time_point deadline = Clock::now() + wait;
  Socket connection(Connect(addresses, deadline));
  if (connection.Fd() < 0) return look;
  std::string answer;
  bool hungUp = false;
  if (send(connection.Fd(), StateRequest.data(), StateRequest.size(), MSG_NOSIGNAL) < 0) {
    hungUp = errno == EPIPE || errno == ECONNRESET;
  }
  while (!hungUp && answer.find('\n') == std::string::npos && answer.size() < LongestAnswer) {
    pollfd reading{connection.Fd(), POLLIN, 0};
    int ready = poll(&reading, 1, MillisecondsLeft(deadline));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) break;
    char buffer[LongestAnswer];
    ssize_t got = recv(connection.Fd(), buffer, LongestAnswer - answer.size(), 0);
    if (got < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (got <= 0) {
      hungUp = true;
      break;
    }
    answer.append(buffer, static_cast<std::size_t>(got));
  }
  // The first line; a part of one that came before the wait ended counts as it.
  std::string_view line = std::string_view(answer).substr(0, answer.find('\n'));
  if (answer.empty()) {
    look.What = hungUp ? Heard::HungUp : Heard::Nothing;
  } else if (IsRotctldLine(line)) {
    look.What = Heard::Rotctld;
  } else {
    look.What = Heard::Other;
    look.Said = std::string(line);
    while (!look.Said.empty() && look.Said.back() == '\r') look.Said.pop_back();
  }
  return look;
}

}  // namespace

std::string NoRotctldFault(const std::string& address, std::chrono::milliseconds wait) {
  std::optional<RotctldAddress> split = SplitRotctldAddress(address);
  if (!split) return "";
  HostLookup host = LookUpRotctldHost(*split);
  if (!host.Fault.empty()) return "";
  Look look;
  for (int attempt = 0; attempt < 2; ++attempt) {
    std::this_thread::sleep_for(SettleTime);
    look = LookOnce(host.Addresses.get(), wait);
    if (look.What != Heard::HungUp) break;
  }
  std::string text = "Rotator: " + ShownRotatorText(address, 28) + " answers, but is no rotctld";
  switch (look.What) {
    case Heard::Nothing:
    case Heard::Rotctld: return "";
    case Heard::HungUp: return text + " (it hangs up)";
    case Heard::Other: break;
  }
  if (look.Said.empty()) return text;
  text += " (\"";
  std::size_t used = text.size() + 2;
  std::size_t room = used < RotatorMessageWidth ? RotatorMessageWidth - used : 0;
  return ShownRotatorText(text + ShownRotatorText(look.Said, std::max<std::size_t>(room, 5)) + "\")",
                          RotatorMessageWidth);
}

}  // namespace tarvek

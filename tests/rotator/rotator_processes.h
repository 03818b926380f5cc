// The real programs the rotator tests drive: hamlib's rotctld on a free
// loopback port, rotctl reading a position back, and any program run to its
// end with its output taken.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace tarvek {

// A port on 127.0.0.1 that nothing listens on just now.
int FreeLoopbackPort();

// `rotctld -m 1 -T 127.0.0.1 -t PORT`, hamlib's dummy rotator behind its
// network daemon, with `-C settings` where given ("min_az=-180,max_az=180").
// Started on a free port and waited for until it takes connections; killed
// when the object goes.
class RotctldDaemon {
 public:
  explicit RotctldDaemon(std::string settings = "");
  ~RotctldDaemon();
  RotctldDaemon(const RotctldDaemon&) = delete;
  RotctldDaemon& operator=(const RotctldDaemon&) = delete;

  bool Running() const { return pid_ > 0; }
  int Port() const { return port_; }
  std::string Address() const { return "127.0.0.1:" + std::to_string(port_); }

  void Kill();      // SIGKILL, and waits for it to end
  void Stop();      // SIGSTOP: it takes connections (the system does) but answers nothing
  void Continue();  // SIGCONT
  bool Start();     // again on the same port, after Kill

 private:
  bool StartOn(int port);

  std::string settings_;
  pid_t pid_ = -1;
  int port_ = 0;
};

struct ProgramRun {
  std::string Out;     // standard output
  std::string Errors;  // standard error
  int Status = -1;     // exit status; -1 when killed or not started
  bool TimedOut = false;
  std::chrono::milliseconds Took{0};
};

struct ProgramStart {
  std::filesystem::path Directory;  // the working directory; empty: the test's own
  bool AsNobody = false;            // as uid and gid 65534, when the tests run as root
};

// Runs the program with its arguments, standard input from /dev/null, until
// it ends or limit has passed (then it is killed).
ProgramRun RunProgram(const std::vector<std::string>& arguments, std::chrono::milliseconds limit,
                      const ProgramStart& start = {});

// `rotctl -m 2 -r address p`: the azimuth a rotctld says its rotator stands at.
std::optional<double> ReadBackAzimuth(const std::string& address);

}  // namespace tarvek

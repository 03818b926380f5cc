/*
 * Answers questions about other processes from the text files under /proc. ReadProcess turns one
 * stat file into a ProcessInfo, and the search by name, the wait for an end, the state and the
 * wait status all rest on it. Wakeups and TerminalSettingsOf go to the task and fd entries
 * instead. No state is kept between calls, so an answer describes the moment of reading and the
 * process may have moved on since.
 */
#include "tests/support/process_reading.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <thread>

namespace tarvek {

namespace fs = std::filesystem;

namespace {

// Read with plain calls: a /proc file of a process or thread that ends
// meanwhile fails to read (ESRCH), which a stream would throw for.
std::string ReadText(const fs::path& path) {
  std::string text;
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return text;
  char buffer[4096];
  ssize_t got;
  // An interrupted read goes round again, while another failure ends the loop and leaves what was
  // read so far, which may be nothing.
  while ((got = read(fd, buffer, sizeof buffer)) > 0 || (got < 0 && errno == EINTR)) {
    if (got > 0) text.append(buffer, static_cast<std::size_t>(got));
  }
  close(fd);
  return text;
}

struct ProcessInfo {
  char State = 0;
  int Parent = 0;
  std::string Name;
  int ExitCode = 0;  // the wait status of a zombie
};

// What /proc/pid/stat says of a process; false when it is gone.
bool ReadProcess(int pid, ProcessInfo& info) {
  std::string stat = ReadText("/proc/" + std::to_string(pid) + "/stat");
  std::size_t open = stat.find('(');
  // The last ')' closes the name, as the name may contain parentheses of its own.
  std::size_t close = stat.rfind(')');
  if (open == std::string::npos || close == std::string::npos) return false;
  info.Name = stat.substr(open + 1, close - open - 1);
  std::istringstream rest(stat.substr(close + 1));
  rest >> info.State >> info.Parent;
  // Each further field overwrites the one before, so ExitCode is left with the last one without
  // counting how many fields the kernel writes.
  std::string field;
  while (rest >> field) info.ExitCode = std::atoi(field.c_str());  // the last field
  return true;
}

}  // namespace

int ProcessBelow(int top, const std::string& name) {
  std::map<int, ProcessInfo> processes;
  std::error_code error;
  for (const fs::directory_entry& entry : fs::directory_iterator("/proc", error)) {
    std::string file = entry.path().filename().string();
    if (file.empty() || file.find_first_not_of("0123456789") != std::string::npos) continue;
    ProcessInfo info;
    if (ReadProcess(std::stoi(file), info)) processes[std::stoi(file)] = info;
  }
  for (const auto& [pid, info] : processes) {
    if (info.Name != name) continue;
    // Climbs from parent to parent: with top 100, its child 120 and grandchild 130, pid 130 goes
    // 130, 120, 100 and matches. A parent missing from the snapshot gives 0 and ends the climb.
    // The map is ordered, so the lowest matching pid is returned.
    for (int up = pid; up > 1; up = processes.count(up) ? processes[up].Parent : 0) {
      if (up == top) return pid;
    }
  }
  return 0;
}

bool EndsWithin(int pid, int timeoutMs, int* signal) {
  auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  if (signal != nullptr) *signal = -1;
  while (true) {
    ProcessInfo info;
    if (!ReadProcess(pid, info)) return true;
    if (info.State == 'Z' || info.State == 'X') {
      // The low seven bits of a wait status hold the ending signal: 9 gives 9 (SIGKILL), while
      // 256, a normal exit with 1, gives 0.
      if (signal != nullptr) *signal = info.ExitCode & 0x7f;
      return true;
    }
    if (std::chrono::steady_clock::now() >= end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

char ProcessState(int pid) {
  ProcessInfo info;
  return ReadProcess(pid, info) ? info.State : 0;
}

int ZombieWaitStatus(int pid) {
  ProcessInfo info;
  return ReadProcess(pid, info) && (info.State == 'Z' || info.State == 'X') ? info.ExitCode : -1;
}

long Wakeups(int pid) {
  std::error_code error;
  long total = 0;
  bool any = false;
  for (const fs::directory_entry& task : fs::directory_iterator("/proc/" + std::to_string(pid) + "/task", error)) {
    std::istringstream status(ReadText(task.path() / "status"));
    std::string line;
    while (std::getline(status, line)) {
      // The match is on the start of the line, which keeps out the "nonvoluntary_ctxt_switches:"
      // line.
      if (line.starts_with("voluntary_ctxt_switches:")) {
        total += std::atol(line.c_str() + line.find(':') + 1);
        any = true;
      }
    }
  }
  return any ? total : -1;
}

bool TerminalSettingsOf(int pid, termios& settings) {
  // O_NOCTTY keeps this terminal from becoming the caller's controlling terminal, and O_NONBLOCK
  // keeps the open from waiting on the device.
  int fd = open(("/proc/" + std::to_string(pid) + "/fd/0").c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  bool read = tcgetattr(fd, &settings) == 0;
  close(fd);
  return read;
}

}  // namespace tarvek

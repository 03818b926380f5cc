/*
 * Takes a fresh snapshot of /proc for every count of a group's live processes, and repeats that
 * count on a steady clock until it falls to zero or the time is up.
 */
#include "tests/support/process_group.h"

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <sstream>
#include <string>
#include <thread>

namespace tarvek {

int LiveProcessesInGroup(int group) {
  int live = 0;
  std::error_code error;
  for (const std::filesystem::directory_entry& entry : std::filesystem::directory_iterator("/proc", error)) {
    std::string name = entry.path().filename().string();
    if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos) continue;
    // Read with plain calls: a process that ends meanwhile makes the read
    // fail (ESRCH), which a stream would throw for.
    std::string stat;
    int fd = open((entry.path() / "stat").c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) continue;
    char buffer[512];
    ssize_t got = read(fd, buffer, sizeof buffer);
    close(fd);
    if (got <= 0) continue;
    stat.assign(buffer, static_cast<std::size_t>(got));
    // The command name stands in parentheses and may hold spaces or ')' itself, so the fields are
    // taken after the last ')': "42 (a) b) S 1 40" leaves " S 1 40", which is state S, parent 1,
    // group 40.
    std::size_t close = stat.rfind(')');
    if (close == std::string::npos) continue;
    std::istringstream rest(stat.substr(close + 1));
    char state = 0;
    int parent = 0, pgrp = 0;
    rest >> state >> parent >> pgrp;
    if (pgrp == group && state != 'Z' && state != 'X') ++live;
  }
  return live;
}

bool GroupEndsWithin(int group, int timeoutMs) {
  auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (LiveProcessesInGroup(group) > 0) {
    // The deadline is looked at after a count, so a timeout of 0 still gets one look.
    if (std::chrono::steady_clock::now() >= end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

}  // namespace tarvek

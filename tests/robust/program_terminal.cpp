#include "program_terminal.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <thread>

#include "station_file.h"

namespace fs = std::filesystem;

namespace {

std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

struct ProcessInfo {
  char State = 0;
  int Parent = 0;
  std::string Name;
  int ExitCode = 0;  // the wait status of a zombie
};

// What /proc/pid/stat says of a process; false when it is gone (read with
// plain calls: a process may vanish mid-read).
bool ReadProcess(int pid, ProcessInfo& info) {
  std::string stat;
  int fd = open(("/proc/" + std::to_string(pid) + "/stat").c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  char buffer[1024];
  ssize_t got = read(fd, buffer, sizeof buffer);
  close(fd);
  if (got > 0) stat.assign(buffer, static_cast<std::size_t>(got));
  std::size_t open = stat.find('(');
  std::size_t close = stat.rfind(')');
  if (open == std::string::npos || close == std::string::npos) return false;
  info.Name = stat.substr(open + 1, close - open - 1);
  std::istringstream rest(stat.substr(close + 1));
  rest >> info.State >> info.Parent;
  std::string field;
  while (rest >> field) info.ExitCode = std::atoi(field.c_str());  // the last field
  return true;
}

}  // namespace

std::string NobodyUnavailable() {
  if (geteuid() != 0) return "the tests do not run as root, so they cannot run a program as nobody";
  if (access("/usr/bin/setpriv", X_OK) != 0 && access("/bin/setpriv", X_OK) != 0) return "setpriv is not installed";
  return "";
}

ProgramPlace::ProgramPlace(bool withMain, bool withSetup) {
  std::random_device random;
  Root = fs::temp_directory_path() / ("tarvek-robust-" + std::to_string(random()));
  Bin = Root / "bin";
  Work = Root / "work";
  Out = Root / "out";
  for (const fs::path& p : {Root, Bin, Work, Out}) {
    fs::create_directories(p);
    fs::permissions(p, fs::perms(0755));
  }
  if (withMain) fs::copy_file(TRVMAIN_PROGRAM, Bin / "trvmain");
  if (withSetup) fs::copy_file(TRVSETUP_PROGRAM, Bin / "trvsetup");
  for (const fs::directory_entry& entry : fs::directory_iterator(Bin)) fs::permissions(entry.path(), fs::perms(0755));
}

ProgramPlace::~ProgramPlace() {
  std::error_code ignored;
  fs::permissions(Work, fs::perms(0755), ignored);
  fs::remove_all(Root, ignored);
}

void ProgramPlace::WriteWork(const std::string& name, const std::string& bytes, int mode) const {
  {
    std::ofstream out(Work / name, std::ios::binary);
    out << bytes;
  }
  fs::permissions(Work / name, fs::perms(mode));
}

std::string ProgramPlace::ReadWork(const std::string& name) const { return ReadText(Work / name); }
std::string ProgramPlace::ReadOut(const std::string& name) const { return ReadText(Out / name); }

void ProgramPlace::CopyPrefixFile(int records) const {
  std::string all = ReadText(TARVEK_QTH_DAT);
  if (records > 0) all.resize(std::min(all.size(), static_cast<std::size_t>(records) * 66));
  WriteWork("QTH.DAT", all);
}

void ProgramPlace::SaveTerminalSettings(TmuxSession& tmux) const {
  tmux.Type("stty -g > " + (Out / "before").string(), true);
  WaitForLine(tmux, Out / "before");
}

void ProgramPlace::ReadStatusAndSettings(TmuxSession& tmux) const {
  tmux.Type("echo status=$? > " + (Out / "status").string() + "; stty -g > " + (Out / "after").string(), true);
  WaitForLine(tmux, Out / "after");
}

std::string ChicagoStation() {
  StationRecordBytes b = EncodeStationRecord(MakeStationRecord("Op", "W9XYZ", "Chicago", "IL", "USA", 41.93f, 87.82f));
  return std::string(b.begin(), b.end());
}

void WaitForLine(TmuxSession& tmux, const fs::path& file) {
  tmux.WaitFor([&](const CapturedScreen&) {
    std::string text = ReadText(file);
    return !text.empty() && text.back() == '\n';
  });
}

int ProgramPid(TmuxSession& tmux, const std::string& name) {
  int shell = tmux.ShellPid();
  auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (std::chrono::steady_clock::now() < end) {
    for (const fs::directory_entry& entry : fs::directory_iterator("/proc")) {
      std::string file = entry.path().filename().string();
      if (file.empty() || file.find_first_not_of("0123456789") != std::string::npos) continue;
      ProcessInfo info;
      if (ReadProcess(std::stoi(file), info) && info.Parent == shell && info.Name == name) return std::stoi(file);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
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
      if (signal != nullptr) *signal = info.ExitCode & 0x7f;
      return true;
    }
    if (std::chrono::steady_clock::now() >= end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

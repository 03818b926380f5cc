// A CUPS scheduler of the test's own: cupsd on a free local port, with its
// configuration, spool, logs and queues in a temporary directory; while it
// lives, CUPS_SERVER (and the client's configuration) point the `lp` and
// `lpoptions` of this process and its children at it and at nothing else.
#pragma once

#include <sys/types.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/temp_directory.h"

namespace tarvek {

class PrivateCups {
 public:
  PrivateCups();
  ~PrivateCups();
  PrivateCups(const PrivateCups&) = delete;
  PrivateCups& operator=(const PrivateCups&) = delete;

  // Why no scheduler could be started here ("" when it runs).
  const std::string& Unavailable() const { return unavailable_; }

  // Adds an enabled queue: with the driver of the PPD file, or raw (no
  // driver) for an empty path; the device is a URI as lpadmin -v takes it.
  bool AddQueue(const std::string& name, const std::string& ppd, const std::string& device, std::string& failure);
  // A file of the private directory, as a file: device URI, and its path.
  std::string FileDevice(const std::string& name) const { return "file://" + OutputFile(name).string(); }
  std::filesystem::path OutputFile(const std::string& name) const { return directory_.Path() / "out" / name; }
  bool SetDefault(const std::string& name, std::string& failure);

  // Waits until the scheduler holds no unfinished job; false on the time-out.
  bool WaitUntilIdle(std::chrono::seconds timeout);

  // The scheduler's log, for failure messages.
  std::string ErrorLog() const;

 private:
  void Start();
  void Stop();

  TempDirectory directory_{"tarvek-cups-"};
  std::string unavailable_;
  pid_t cupsd_ = -1;
  int port_ = 0;
  std::map<std::string, std::optional<std::string>> savedEnvironment_;
};

// A network printer of the kind raw queues print to: it listens on a free
// local port and keeps the bytes of every connection that has ended.
class SocketPrinter {
 public:
  SocketPrinter();
  ~SocketPrinter();
  SocketPrinter(const SocketPrinter&) = delete;
  SocketPrinter& operator=(const SocketPrinter&) = delete;

  // The device URI of CUPS' socket backend ("" when no port could be had).
  std::string Uri() const;
  std::string Received();

 private:
  void Serve();

  int listening_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::mutex mutex_;
  std::string received_;
  std::thread server_;
};

// Runs a command (looked up on PATH) with the process's environment; its
// standard output and error together come back, and the exit status (-1
// when it could not run or was killed).
std::string RunTool(const std::vector<std::string>& arguments, int& status);

// The pages of a PostScript file, counted by pdfinfo once ghostscript has made
// a PDF of it (as a PDF printer does); -1 and a message when that fails.
int PostScriptPages(const std::filesystem::path& file, std::string& failure);

}  // namespace tarvek

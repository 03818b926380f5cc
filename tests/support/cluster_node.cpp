/*
 * Runs the Python node as a child process, learns its port from the first line it prints, and ends
 * it with SIGKILL. The constructor throws nothing for a failed start: a pipe, fork, exec or port
 * line that fails leaves Running() false, so a test checks that before it uses Port().
 */
#include "tests/support/cluster_node.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace tarvek {

std::filesystem::path ClusterFixture(const std::string& name) {
  return std::filesystem::path(TARVEK_CLUSTER_DIRECTORY) / name;
}

TestClusterNode::TestClusterNode(const std::string& scenario, const std::filesystem::path& log) {
  int out[2];
  if (pipe2(out, O_CLOEXEC) != 0) return;
  std::string script = (std::filesystem::path(TARVEK_CLUSTER_DIRECTORY) / "cluster_node.py").string();
  std::vector<std::string> arguments = {"python3", script, scenario};
  if (!log.empty()) {
    arguments.push_back("--log");
    arguments.push_back(log.string());
  }
  pid_t child = fork();
  if (child < 0) {
    close(out[0]);
    close(out[1]);
    return;
  }
  if (child == 0) {
    dup2(out[1], STDOUT_FILENO);
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    execvp(argv[0], argv.data());
    _exit(127);
  }
  // With the parent's write end still open, a child that died early would give no end of file and
  // poll would wait out its 10 seconds.
  close(out[1]);
  pid_ = child;
  // The first line it prints is its port.
  std::string line;
  pollfd ready{out[0], POLLIN, 0};
  while (line.find('\n') == std::string::npos && poll(&ready, 1, 10000) > 0) {
    char buffer[64];
    ssize_t got = read(out[0], buffer, sizeof buffer);
    if (got <= 0) break;
    line.append(buffer, static_cast<std::size_t>(got));
  }
  close(out[0]);
  try {
    port_ = std::stoi(line);
  } catch (const std::exception&) {
    Kill();
  }
}

TestClusterNode::~TestClusterNode() { Kill(); }

void TestClusterNode::Kill() {
  // Stops the destructor after an explicit Kill() from passing -1 to kill, which would signal
  // every process it may.
  if (pid_ <= 0) return;
  kill(pid_, SIGKILL);
  waitpid(pid_, nullptr, 0);
  pid_ = -1;
}

}  // namespace tarvek

/*
 * Starts a program with posix_spawnp, drains its output through a pipe until the end of file, and
 * then reaps it for its exit status.
 */
#include "tests/support/run_command.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

extern char** environ;

namespace tarvek {

std::string RunCommand(const std::vector<std::string>& arguments, CommandOutput output, int* status) {
  if (status) *status = -1;
  int pipeFds[2];
  // Close-on-exec keeps the pipe's own descriptors out of the child; the copies made by dup2 below
  // do not carry the flag and stay open there.
  if (pipe2(pipeFds, O_CLOEXEC) != 0) return "";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  if (output == CommandOutput::Discarded) {
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  } else {
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    if (output == CommandOutput::Printed) posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDERR_FILENO);
  }
  std::vector<char*> argv;
  for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid = 0;
  // The list of arguments must not be empty, as its first entry names the program. The error comes
  // back as the return value, not in errno.
  int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // The parent's write end has to go before reading, or the read would wait for ever for an end of
  // file.
  close(pipeFds[1]);
  std::string out;
  if (spawned == 0) {
    char buffer[4096];
    ssize_t got;
    // Reading comes before waitpid because a child that fills the pipe blocks until someone
    // empties it, and would not exit.
    while ((got = read(pipeFds[0], buffer, sizeof buffer)) > 0 || (got < 0 && errno == EINTR)) {
      if (got > 0) out.append(buffer, static_cast<std::size_t>(got));
    }
    int wstatus = 0;
    while (waitpid(pid, &wstatus, 0) < 0 && errno == EINTR) {
    }
    if (status) *status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
  } else {
    out = arguments[0] + ": " + std::strerror(spawned);
  }
  close(pipeFds[0]);
  return out;
}

}  // namespace tarvek

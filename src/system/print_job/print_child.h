// The printer's helper programs (lp, lpoptions) as child processes: started
// in a process group of their own, ended with all they started, and their
// output read without waiting.
#pragma once

#include <spawn.h>
#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace tarvek {

// Starts the program (looked up on PATH) in a process group of its own, so
// that the terminal's signals (Ctrl+C, a hang-up) reach only the program
// that started it, with the signals that program handles or ignores back at
// their defaults. Returns posix_spawnp's error; child is -1 then.
int SpawnInOwnGroup(std::vector<std::string> arguments, posix_spawn_file_actions_t& actions, pid_t& child);

// Ends a child and whatever it started in its group: SIGTERM, half a second
// of grace, then SIGKILL, so that one that ignores SIGTERM cannot hold the
// program; reaps it. child is -1 afterwards.
void EndGroup(pid_t& child);

// Reaps a child that has ended, without waiting: its pid on its end (status
// set), 0 while it runs, -1 on an error. When it did not end cleanly, what
// it started in its group is ended with it (SIGKILL, while the child's pid
// is still held and so cannot stand for anyone else).
pid_t ReapIfEnded(pid_t child, int& status);

// Appends what the pipe holds (up to most bytes in all) without waiting;
// closes it (fd -1) at its end.
void DrainPipe(int& fd, std::string& into, std::size_t most);

// Closes a descriptor that may be open; fd is -1 afterwards.
void CloseFd(int& fd);

// How lp's end reads in a report: "lp failed with status 2", "lp ended by
// signal 9 (Killed)".
std::string LpEndText(int waitStatus);

// The first line a program wrote to its standard error, without control
// bytes; "" when it wrote none.
std::string FirstLine(const std::string& text);

// Prints a whole job that is a file of its own kind (a PDF) through CUPS'
// lp on the default queue: lp runs in a process group of its own, gets the
// bytes on its standard input and is given at most timeoutSeconds to take
// them and end. "" when lp took the job, else why not in lp's own words
// (its first line), else how it ended; an lp that is not there says what
// to install. options go to lp as they are ("-o", "media=A4"). A signal
// that ends the program (SIGINT, SIGTERM, SIGHUP, SIGQUIT) while lp runs
// ends lp and all it started first, then takes its course; SIGPIPE from an
// lp that stops reading is no death.
std::string PrintWithLp(const std::vector<std::uint8_t>& job, const std::string& title,
                        const std::vector<std::string>& options = {}, int timeoutSeconds = 60);

}  // namespace tarvek

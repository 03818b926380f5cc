// Other processes read from outside through /proc: one found by name below
// another, whether it has ended (and how), its state, how often it has gone
// to sleep, and the settings of the terminal it reads.
#pragma once

#include <termios.h>

#include <string>

namespace tarvek {

// The process named name that is top itself or runs below it (a child, or
// a child's child ...); 0 when there is none at this moment.
int ProcessBelow(int top, const std::string& name);

// True once the process is gone (or a zombie nobody has reaped yet), waiting
// at most timeoutMs. signal: the signal that ended a zombie (0 for a normal
// end), -1 when the process had been reaped already.
bool EndsWithin(int pid, int timeoutMs, int* signal = nullptr);

// The state letter of /proc/pid/stat ('T' while stopped); 0 once it is gone.
char ProcessState(int pid);

// The wait status of a zombie (as waitpid would give it); -1 for a process
// that runs or is gone.
int ZombieWaitStatus(int pid);

// How many times the process's threads have gone to sleep so far (their
// voluntary context switches, added up); -1 once it is gone.
long Wakeups(int pid);

// The settings of the terminal on the process's standard input.
bool TerminalSettingsOf(int pid, termios& settings);

}  // namespace tarvek

// A standard stream closed by the caller held open on /dev/null before the
// program's shared libraries are initialised; nothing to call: linked into
// a program, it runs before them.
#include <fcntl.h>
#include <unistd.h>

#include <initializer_list>

namespace tarvek {

namespace {

// A standard stream closed by the caller would be the next file opened (a
// socket that hamlib opens while it is loaded, before main), and the answer
// written there. Each closed one is held open on /dev/null: standard output
// read-only, so that writing the answer fails as writing to a closed stream
// does, and is told.
void HoldClosedStandardStreams(int, char**, char**) {
  for (int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
    if (fcntl(fd, F_GETFD) != -1) continue;
    // The lowest free number is this one: the streams below it are open.
    if (open("/dev/null", fd == STDERR_FILENO ? O_WRONLY : O_RDONLY) != fd) _exit(2);
  }
}

// The executable's pre-initialisation functions run before those of the
// shared libraries it loads.
[[gnu::section(".preinit_array"),
  gnu::used]] void (*const holdClosedStandardStreams)(int, char**, char**) = HoldClosedStandardStreams;

}  // namespace

}  // namespace tarvek

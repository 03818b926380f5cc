// Things other than a plain file that can stand under a file's name: a
// directory, a FIFO, a Unix socket, symbolic links; made for the tests of
// how the country file is found and read.
#pragma once

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

namespace tarvek {

enum class SpecialFile { Directory, Fifo, Socket, DanglingLink, LinkToFile };

inline const char* SpecialFileName(SpecialFile kind) {
  switch (kind) {
    case SpecialFile::Directory: return "directory";
    case SpecialFile::Fifo: return "FIFO";
    case SpecialFile::Socket: return "socket";
    case SpecialFile::DanglingLink: return "dangling symbolic link";
    case SpecialFile::LinkToFile: return "symbolic link to a file";
  }
  return "?";
}

// Makes one at path; false when the system refuses. A link to a file points
// at a plain file of the given text beside it ("<name>.target").
inline bool MakeSpecialFile(SpecialFile kind, const std::filesystem::path& path, const std::string& text = "") {
  std::error_code error;
  switch (kind) {
    case SpecialFile::Directory: return std::filesystem::create_directory(path, error);
    case SpecialFile::Fifo: return mkfifo(path.c_str(), 0644) == 0;
    case SpecialFile::Socket: {
      sockaddr_un address{};
      address.sun_family = AF_UNIX;
      if (path.native().size() >= sizeof address.sun_path) return false;
      std::memcpy(address.sun_path, path.c_str(), path.native().size());
      int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
      if (fd < 0) return false;
      // The socket's name stays in the directory after the socket is closed.
      bool bound = bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
      close(fd);
      return bound;
    }
    case SpecialFile::DanglingLink:
      std::filesystem::create_symlink(path.parent_path() / "nothing-here", path, error);
      return !error;
    case SpecialFile::LinkToFile: {
      std::filesystem::path target = path;
      target += ".target";
      std::ofstream(target, std::ios::binary) << text;
      std::filesystem::create_symlink(target, path, error);
      return !error;
    }
  }
  return false;
}

}  // namespace tarvek

// Writing a tool's output at whatever stands at the path it is given: a plain file
// replaced whole, a symbolic link written through, a FIFO or a character device written
// into, anything else refused; never over the input file.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>

namespace tarvek {

// What tells a file apart however it is named: its device and inode.
struct FileIdentity {
  std::uint64_t Device = 0;
  std::uint64_t Inode = 0;
  friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};

// The identity of what the input is read from, at the path (symbolic links
// followed) or behind the descriptor: a plain file, or a pipe or a device
// (the same pipe by /dev/stdin at both ends); nothing when it is missing.
std::optional<FileIdentity> InputIdentity(const std::filesystem::path& path);
std::optional<FileIdentity> InputIdentity(int descriptor);

// Writes the bytes as the whole new content of the output at path:
// - a plain file, or a missing one, is replaced in one step (a temporary file beside it,
//   synced, renamed over it), keeping an old file's permission bits and, where allowed,
//   its owner;
// - a symbolic link is followed, and the file it leads to is written by these rules in its
//   own directory, the link kept; a dangling link's target is created when its directory
//   exists;
// - a FIFO or a character device is opened and written to, never replaced;
// - a directory, a socket or a block device is refused, as is the input file itself.
// The reason, without the program's name, when nothing could be written.
std::optional<std::string> WriteOutputFile(const std::filesystem::path& path, std::span<const std::uint8_t> bytes,
                                           std::optional<FileIdentity> input);

// The reason WriteOutputFile would refuse the path now, without writing
// anything; none when it would go on to write. A program that does something
// else first (sends the map to the printer) asks this before it.
std::optional<std::string> OutputFileRefusal(const std::filesystem::path& path, std::optional<FileIdentity> input);

}  // namespace tarvek

// Reading the data files without the console, for the programs that answer
// on standard output: whole plain files read, anything else refused with
// its reason and never waited on; where the data files are found.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace tarvek {

// Opens the plain file at path for reading, without waiting: 0 with the
// descriptor (the caller closes it) and the file's size, or the errno of the
// failure: ENOENT when nothing is there, EISDIR for a directory, EINVAL for
// anything else that is no plain file (a FIFO, a device, a socket).
int OpenPlainFile(const std::filesystem::path& path, int& descriptor, std::int64_t& size);

// Reads the start of the plain file at path, at most maxBytes of it (all of
// it for 0), into bytes. 0, or the errno of the failure as OpenPlainFile
// gives it.
int ReadFileStart(const std::filesystem::path& path, std::size_t maxBytes, std::vector<std::uint8_t>& bytes);

// The reason a read failed, in plain words: "it is missing" (a link to
// nothing too), "it is a directory", "it is no plain file", or the
// system's own ("Permission denied").
std::string ReadFailureText(int error);

// Where a program installed beside its data finds them: <the running
// program's directory>/../share/tarvek.
std::filesystem::path ProgramDataDirectory();

// A data file is taken from the current directory when something stands
// there under its name, else from the installed directory when it is there;
// else the bare name (which will not be found).
std::filesystem::path FindDataFile(std::string_view name, const std::filesystem::path& installedDirectory);

}  // namespace tarvek

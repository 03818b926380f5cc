/*
 * Maps errno values to the console's short messages and throws them, with the failing operation's
 * name, as ConsoleFailure.
 */
#include "runtime/console/console_errors.h"

#include <cerrno>

namespace tarvek {

// Related errors share one message by falling through: EROFS, for example, gives "Permission
// denied". The default catches every errno not listed, so the result is never empty.
std::string MessageForErrno(int error) {
  switch (error) {
    case ENOENT: return "File not found";
    case ENOTDIR: return "Path not found";
    case ELOOP: return "Symbolic link loop";
    case EACCES:
    case EPERM:
    case EROFS:
    case ETXTBSY: return "Permission denied";
    case EISDIR: return "Path/File access error";
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return "Disk full";
    case ENAMETOOLONG:
    case EINVAL:
    case EILSEQ: return "Bad file name";
    case EMFILE:
    case ENFILE: return "Too many files";
    case ENOMEM: return "Out of memory";
    case ETIMEDOUT: return "Device timeout";
    case ENXIO:
    case ENODEV:
    case EBUSY:
    case ENOMEDIUM: return "Disk not ready";
    case EPIPE: return "Device fault";
    default: return "Device I/O error";
  }
}

// Takes the errno as an argument, so a caller can save it before clean-up calls overwrite it.
void FailWithErrno(int error, const std::string& location) { throw ConsoleFailure(MessageForErrno(error), location); }

void Fail(const std::string& message, const std::string& location) { throw ConsoleFailure(message, location); }

}  // namespace tarvek

/*
 * Polls a single descriptor, and builds the default keyboard wait on that.
 */
#include "runtime/console/console_backend.h"

#include <poll.h>

namespace tarvek {

bool DescriptorReady(WatchedDescriptor watched, int timeoutMs) {
  if (watched.Descriptor < 0) return false;
  pollfd one{watched.Descriptor, static_cast<short>(POLLIN | (watched.Writing ? POLLOUT : 0)), 0};
  // Poll reports hang-ups and errors unasked, so they count as ready; timeout or interruption
  // gives false.
  return poll(&one, 1, timeoutMs) > 0 && one.revents != 0;
}

bool ConsoleBackend::ReadKeysOrReady(int timeoutMs, WatchedDescriptor watched, std::vector<std::string>& keys) {
  if (DescriptorReady(watched, 0)) return true;
  ReadKeys(timeoutMs, keys);
  return false;
}

}  // namespace tarvek

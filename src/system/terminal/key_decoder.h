// Turns the bytes a terminal sends into key values: escape sequences of xterm,
// VT220 and the Linux console, UTF-8 characters as PC characters.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tarvek {

// How long a lone Esc waits for the rest of a sequence before it counts as the Esc key.
inline constexpr int EscapeTimeoutMs = 40;

class KeyDecoder {
 public:
  // Feeds bytes that arrived at nowMs; complete keys are appended to keys.
  void Feed(std::string_view bytes, std::int64_t nowMs, std::vector<std::string>& keys);

  // Lets time pass: a sequence left unfinished for EscapeTimeoutMs is given
  // up, its Esc becomes the Esc key and the rest plain keys.
  void Expire(std::int64_t nowMs, std::vector<std::string>& keys);

  // An unfinished sequence waits, and until when.
  bool Pending() const { return !pending_.empty(); }
  std::int64_t PendingDeadline() const { return lastByteMs_ + EscapeTimeoutMs; }

  // timeoutMs (negative: no limit) shortened to the deadline of an
  // unfinished sequence, so that a lone Esc is given as a key in time.
  int WaitLimit(int timeoutMs, std::int64_t nowMs) const;

  void Reset();

 private:
  void Decode(std::vector<std::string>& keys, bool expired);

  std::string pending_;
  std::int64_t lastByteMs_ = 0;
  bool afterCarriageReturn_ = false;
};

}  // namespace tarvek

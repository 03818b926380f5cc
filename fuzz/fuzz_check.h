// What the harnesses share: stopping the run on a broken invariant (libFuzzer
// keeps the input as a crash), and showing bytes readably in that report.
#pragma once

#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace tarvek {

// Bytes as a C string literal would write them.
inline std::string Quoted(std::string_view bytes) {
  std::string text = "\"";
  for (char ch : bytes) {
    auto byte = static_cast<unsigned char>(ch);
    if (byte == '"' || byte == '\\') {
      text += '\\';
      text += ch;
    } else if (byte >= 0x20 && byte < 0x7F) {
      text += ch;
    } else {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\x%02x", byte);
      text += escape;
    }
  }
  return text + "\"";
}

// The same single-precision value, bit for bit (so -0 differs from 0 and a
// NaN equals itself).
inline bool SameSingle(float a, float b) { return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b); }

// Ends the run when an invariant does not hold. detail() tells about what; it
// is only called then, so that checks in loops cost no text building.
template <typename Detail>
void Require(bool holds, const char* invariant, Detail&& detail) {
  if (holds) return;
  std::string text = detail();
  std::fprintf(stderr, "\nInvariant broken: %s\n  %s\n", invariant, text.c_str());
  std::abort();
}

inline void Require(bool holds, const char* invariant) {
  Require(holds, invariant, [] { return std::string(); });
}

}  // namespace tarvek

// Fuzzes the key decoder with any bytes a terminal might send.
//
// Invariants:
// - every key is a valid key value: one character other than code 0, or code 0
//   followed by a scan code for which IsKnownScanCode holds; never more keys
//   than bytes;
// - the keys that act come from their own bytes, never from text (the PC
//   glyphs of the control codes typed or pasted as UTF-8): no more Ctrl+C keys
//   than bytes 3, Backspace keys than bytes 8 and 127, Tab keys than bytes 9,
//   Enter keys than bytes 13, 10 and Esc (keypad Enter), Esc and extended keys
//   together than Esc bytes;
// - bytes fed in parts, with no timeout between the parts (each part arrives
//   before the Esc wait of the one before runs out, and Expire is called as the
//   console calls it, right after each part), give exactly the keys of the same
//   bytes fed whole: split one byte at a time and split into the uneven parts
//   that the input itself chooses;
// - Expire before the deadline gives no key; after the deadline nothing is
//   left pending;
// - with a timeout after every part the keys still hold to the first two.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "runtime/console/keys.h"
#include "system/terminal/key_decoder.h"

namespace tarvek {

namespace {

std::string KeysText(const std::vector<std::string>& keys) {
  std::string text;
  for (const std::string& key : keys) text += Quoted(key) + " ";
  return text;
}

void RequireValidKeys(const std::vector<std::string>& keys, std::string_view bytes) {
  for (const std::string& key : keys) {
    bool ordinary = key.size() == 1 && key[0] != '\0';
    bool extended = key.size() == 2 && key[0] == '\0' && IsKnownScanCode(static_cast<unsigned char>(key[1]));
    Require(ordinary || extended, "a key is one character or code 0 and a known scan code",
            [&] { return "key " + Quoted(key) + " from " + Quoted(bytes); });
  }
  Require(keys.size() <= bytes.size(), "no more keys than bytes", [&] { return Quoted(bytes); });
}

// The keys that act (Ctrl+C, Backspace, Tab, Enter, Esc and the extended keys)
// come from bytes of their own, never from text.
void RequireActingKeysFromTheirBytes(const std::vector<std::string>& keys, std::string_view bytes) {
  auto bytesOf = [&](std::string_view set) {
    return std::count_if(bytes.begin(), bytes.end(), [&](char ch) { return set.find(ch) != std::string_view::npos; });
  };
  auto keysLike = [&](const std::string& wanted) { return std::count(keys.begin(), keys.end(), wanted); };
  auto extended = std::count_if(keys.begin(), keys.end(), [](const std::string& key) { return key.size() == 2; });
  auto detail = [&] { return Quoted(bytes) + " gave " + KeysText(keys); };
  Require(keysLike(KeyBreak) <= bytesOf("\x03"), "no more Ctrl+C keys than bytes 3", detail);
  Require(keysLike(KeyBackspace) <= bytesOf("\x08\x7f"), "no more Backspace keys than bytes 8 and 127", detail);
  Require(keysLike(KeyTab) <= bytesOf("\t"), "no more Tab keys than bytes 9", detail);
  Require(keysLike(KeyEnter) <= bytesOf("\r\n\x1b"), "no more Enter keys than bytes 13, 10 and Esc", detail);
  Require(keysLike(KeyEscape) + extended <= bytesOf("\x1b"), "no more Esc and extended keys than Esc bytes", detail);
}

// Part lengths of 1 to 16 bytes, chosen by the bytes themselves so that a run
// can be repeated from the input alone.
std::vector<std::size_t> PartLengths(std::string_view bytes) {
  std::uint32_t state = 2166136261u;
  for (char ch : bytes) state = (state ^ static_cast<unsigned char>(ch)) * 16777619u;
  std::vector<std::size_t> lengths;
  for (std::size_t done = 0; done < bytes.size();) {
    state = state * 1664525u + 1013904223u;
    std::size_t length = 1 + (state >> 28);
    if (length > bytes.size() - done) length = bytes.size() - done;
    lengths.push_back(length);
    done += length;
  }
  return lengths;
}

std::vector<std::string> DecodeWhole(std::string_view bytes) {
  KeyDecoder decoder;
  std::vector<std::string> keys;
  decoder.Feed(bytes, 1000, keys);
  decoder.Expire(1000, keys);
  decoder.Expire(1000 + EscapeTimeoutMs, keys);
  Require(!decoder.Pending(), "nothing pending after the Esc wait", [&] { return Quoted(bytes); });
  return keys;
}

// Feeds the parts as a terminal would send them, each just before the Esc
// wait of the previous one runs out.
std::vector<std::string> DecodeInParts(std::string_view bytes, const std::vector<std::size_t>& lengths) {
  KeyDecoder decoder;
  std::vector<std::string> keys;
  std::int64_t now = 1000;
  std::size_t position = 0;
  for (std::size_t length : lengths) {
    decoder.Feed(bytes.substr(position, length), now, keys);
    decoder.Expire(now, keys);
    std::size_t before = keys.size();
    now += EscapeTimeoutMs - 1;
    decoder.Expire(now, keys);
    Require(keys.size() == before, "Expire before the deadline gives no key", [&] { return Quoted(bytes); });
    position += length;
  }
  decoder.Expire(now + EscapeTimeoutMs, keys);
  Require(!decoder.Pending(), "nothing pending after the Esc wait", [&] { return Quoted(bytes); });
  return keys;
}

// Feeds the parts with a pause longer than the Esc wait after each.
std::vector<std::string> DecodeWithTimeouts(std::string_view bytes, const std::vector<std::size_t>& lengths) {
  KeyDecoder decoder;
  std::vector<std::string> keys;
  std::int64_t now = 1000;
  std::size_t position = 0;
  for (std::size_t length : lengths) {
    decoder.Feed(bytes.substr(position, length), now, keys);
    now += EscapeTimeoutMs;
    decoder.Expire(now, keys);
    Require(!decoder.Pending(), "nothing pending after the Esc wait", [&] { return Quoted(bytes); });
    position += length;
  }
  return keys;
}

}  // namespace

}  // namespace tarvek

// The entry point stands outside the namespace and takes its names.
using namespace tarvek;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);

  std::vector<std::string> whole = DecodeWhole(bytes);
  RequireValidKeys(whole, bytes);
  RequireActingKeysFromTheirBytes(whole, bytes);

  std::vector<std::size_t> single(bytes.size(), 1);
  std::vector<std::string> byByte = DecodeInParts(bytes, single);
  Require(byByte == whole, "fed a byte at a time, the same keys as fed whole",
          [&] { return Quoted(bytes) + "\n  whole:   " + KeysText(whole) + "\n  by byte: " + KeysText(byByte); });

  std::vector<std::size_t> lengths = PartLengths(bytes);
  std::vector<std::string> inParts = DecodeInParts(bytes, lengths);
  Require(inParts == whole, "fed in parts, the same keys as fed whole",
          [&] { return Quoted(bytes) + "\n  whole:    " + KeysText(whole) + "\n  in parts: " + KeysText(inParts); });

  std::vector<std::string> withTimeouts = DecodeWithTimeouts(bytes, lengths);
  RequireValidKeys(withTimeouts, bytes);
  RequireActingKeysFromTheirBytes(withTimeouts, bytes);
  return 0;
}

#include "system/terminal/key_decoder.h"

#include "model/records/cp437.h"
#include "runtime/console/keys.h"

namespace tarvek {

namespace {

enum class Status { Complete, NeedMore };

struct Step {
  Status status = Status::NeedMore;
  std::size_t consumed = 0;
  std::string key;  // empty: the bytes were understood and stand for no key
};

Step Done(std::size_t consumed, std::string key) { return {Status::Complete, consumed, std::move(key)}; }
Step More() { return {}; }

// The key of a "CSI n ~" sequence.
std::string TildeKey(int number) {
  switch (number) {
    case 1:
    case 7: return KeyHome;
    case 2: return KeyInsert;
    case 3: return KeyDelete;
    case 4:
    case 8: return KeyEnd;
    case 5: return KeyPageUp;
    case 6: return KeyPageDown;
    case 11:
    case 12:
    case 13:
    case 14:
    case 15: return ExtendedKey(ScanF1 + number - 11);
    case 17:
    case 18:
    case 19:
    case 20:
    case 21: return ExtendedKey(ScanF6 + number - 17);
    case 23: return ExtendedKey(ScanF11);
    case 24: return ExtendedKey(ScanF12);
    default: return "";
  }
}

// The key of a final byte shared by CSI and SS3 forms (arrows, Home, End, F1-F4).
std::string FinalKey(char final) {
  switch (final) {
    case 'A': return KeyUp;
    case 'B': return KeyDown;
    case 'C': return KeyRight;
    case 'D': return KeyLeft;
    case 'H': return KeyHome;
    case 'F': return KeyEnd;
    case 'P': return ExtendedKey(ScanF1);
    case 'Q': return ExtendedKey(ScanF2);
    case 'R': return ExtendedKey(ScanF3);
    case 'S': return ExtendedKey(ScanF4);
    default: return "";
  }
}

// ESC [ params intermediates final. Modifiers (";5" and the like) are ignored:
// Ctrl+Up counts as Up.
Step ParseCsi(std::string_view b) {
  if (b.size() < 3) return More();
  if (b[2] == '[') {  // Linux console F1-F5: ESC [ [ A..E
    if (b.size() < 4) return More();
    if (b[3] >= 'A' && b[3] <= 'E') return Done(4, ExtendedKey(ScanF1 + (b[3] - 'A')));
    return Done(4, "");
  }
  constexpr std::size_t longest = 32;
  std::size_t i = 2;
  while (i < b.size() && i < longest) {
    auto c = static_cast<unsigned char>(b[i]);
    if (c >= 0x40 && c <= 0x7E) break;
    if (c < 0x20 || c > 0x3F) return Done(1, KeyEscape);  // not a sequence after all
    ++i;
  }
  if (i >= longest) return Done(1, KeyEscape);
  if (i == b.size()) return More();
  char final = b[i];
  std::string_view params = b.substr(2, i - 2);
  int first = 0;
  for (char c : params) {
    if (c < '0' || c > '9') break;
    first = first * 10 + (c - '0');
    if (first > 10000) break;
  }
  std::string key;
  if (final == '~') {
    key = TildeKey(first);
  } else if (final == 'Z') {
    key = ExtendedKey(ScanShiftTab);
  } else if (params.empty() || first == 1) {
    key = FinalKey(final);
  }
  return Done(i + 1, key);
}

// A UTF-8 character as its PC character; a bad byte becomes '?'.
Step ParseUtf8(std::string_view b) {
  auto lead = static_cast<unsigned char>(b[0]);
  std::size_t length = 0;
  char32_t code = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    code = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    code = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    code = lead & 0x07;
  } else {
    return Done(1, "?");
  }
  for (std::size_t i = 1; i < length; ++i) {
    if (i >= b.size()) return More();
    auto c = static_cast<unsigned char>(b[i]);
    if ((c & 0xC0) != 0x80) return Done(i, "?");
    code = (code << 6) | (c & 0x3F);
  }
  bool overlong = (length == 3 && code < 0x800) || (length == 4 && code < 0x10000);
  bool invalid = overlong || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF);
  std::string key(1, static_cast<char>(invalid ? '?' : PcCharacterFor(code)));
  // The glyph of a control code that works as a key (the heart of Ctrl+C, the
  // note of Enter, the arrow of Esc) is text when it is typed or pasted: it
  // must not end the program or the input line.
  if (key == KeyBreak || key == KeyEnter || key == KeyEscape || key == KeyBackspace || key == KeyTab) key = "?";
  return Done(length, key);
}

Step ParseOne(std::string_view b) {
  auto c = static_cast<unsigned char>(b[0]);
  if (c == 0x1B) {
    if (b.size() < 2) return More();
    if (b[1] == '[') return ParseCsi(b);
    if (b[1] == 'O') {
      if (b.size() < 3) return More();
      if (b[2] == 'M') return Done(3, KeyEnter);  // keypad Enter
      std::string key = FinalKey(b[2]);
      if (!key.empty()) return Done(3, key);
      return Done(1, KeyEscape);
    }
    return Done(1, KeyEscape);  // Esc followed by an ordinary key: both count
  }
  if (c == 0x0D || c == 0x0A) return Done(1, KeyEnter);
  if (c == 0x7F || c == 0x08) return Done(1, KeyBackspace);
  if (c == 0x00) return Done(1, "");
  if (c < 0x80) return Done(1, std::string(1, static_cast<char>(c)));
  return ParseUtf8(b);
}

}  // namespace

void KeyDecoder::Feed(std::string_view bytes, std::int64_t nowMs, std::vector<std::string>& keys) {
  if (bytes.empty()) return;
  pending_.append(bytes);
  lastByteMs_ = nowMs;
  Decode(keys, false);
}

void KeyDecoder::Expire(std::int64_t nowMs, std::vector<std::string>& keys) {
  if (!pending_.empty() && nowMs >= PendingDeadline()) Decode(keys, true);
}

int KeyDecoder::WaitLimit(int timeoutMs, std::int64_t nowMs) const {
  if (!Pending()) return timeoutMs;
  std::int64_t untilDeadline = PendingDeadline() > nowMs ? PendingDeadline() - nowMs : 0;
  return timeoutMs < 0 || untilDeadline < timeoutMs ? static_cast<int>(untilDeadline) : timeoutMs;
}

void KeyDecoder::Reset() {
  pending_.clear();
  afterCarriageReturn_ = false;
}

void KeyDecoder::Decode(std::vector<std::string>& keys, bool expired) {
  std::size_t pos = 0;
  while (pos < pending_.size()) {
    std::string_view rest(pending_.data() + pos, pending_.size() - pos);
    Step step = ParseOne(rest);
    if (step.status == Status::NeedMore) {
      if (!expired) break;
      // Given up: the first byte stands alone, the rest is read afresh.
      auto c = static_cast<unsigned char>(rest[0]);
      step = Done(1, c == 0x1B ? KeyEscape : "?");
    }
    bool lineFeedAfterReturn = rest[0] == '\n' && afterCarriageReturn_;
    afterCarriageReturn_ = rest[0] == '\r';
    if (!step.key.empty() && !lineFeedAfterReturn) keys.push_back(std::move(step.key));
    pos += step.consumed;
  }
  pending_.erase(0, pos);
}

bool IsKnownScanCode(int scanCode) {
  return scanCode == ScanShiftTab || (scanCode >= ScanF1 && scanCode <= ScanF10) ||
         (scanCode >= ScanHome && scanCode <= ScanDelete && scanCode != 74 && scanCode != 76 && scanCode != 78) ||
         scanCode == ScanF11 || scanCode == ScanF12;
}

}  // namespace tarvek

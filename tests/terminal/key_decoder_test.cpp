/*
 * Checks how KeyDecoder turns terminal bytes into the key strings of a PC program. Time is passed
 * in as a number, so nothing here sleeps: Feed takes bytes with their arrival time, and Expire
 * gives up on what is still held back. Most tests go through Decode, which does both for one
 * string; the last two drive the decoder themselves to control the timing and the cuts between
 * pieces.
 */
#include "system/terminal/key_decoder.h"

#include <gtest/gtest.h>

#include "runtime/console/keys.h"

namespace tarvek {

namespace {

// Expire at 1000 stands for a long silence after the last byte; without it a lone Escape or a
// half-finished character would stay in the decoder and be missing from the result.
std::vector<std::string> Decode(const std::string& bytes) {
  KeyDecoder decoder;
  std::vector<std::string> keys;
  decoder.Feed(bytes, 0, keys);
  decoder.Expire(1000, keys);
  return keys;
}

}  // namespace

// Several spellings of a key must give the same result, and modifiers are dropped: ESC[1;5A, Ctrl
// with Up, is plain KeyUp. UTF-8 text becomes a single PC byte, C3 A9 giving 0x82, or "?" when no
// byte may stand for it.
TEST(KeyDecoder, TerminalSequencesBecomePcKeys) {
  struct Case {
    const char* name;
    std::string bytes;
    std::string key;
  };
  const Case cases[] = {
      {"xterm up", "\x1b[A", KeyUp},
      {"xterm down", "\x1b[B", KeyDown},
      {"xterm right", "\x1b[C", KeyRight},
      {"xterm left", "\x1b[D", KeyLeft},
      {"application up", "\x1bOA", KeyUp},
      {"application down", "\x1bOB", KeyDown},
      {"ctrl up", "\x1b[1;5A", KeyUp},
      {"xterm home", "\x1b[H", KeyHome},
      {"xterm end", "\x1b[F", KeyEnd},
      {"ss3 home", "\x1bOH", KeyHome},
      {"ss3 end", "\x1bOF", KeyEnd},
      {"vt220 home", "\x1b[1~", KeyHome},
      {"vt220 end", "\x1b[4~", KeyEnd},
      {"rxvt home", "\x1b[7~", KeyHome},
      {"rxvt end", "\x1b[8~", KeyEnd},
      {"insert", "\x1b[2~", KeyInsert},
      {"delete", "\x1b[3~", KeyDelete},
      {"page up", "\x1b[5~", KeyPageUp},
      {"page down", "\x1b[6~", KeyPageDown},
      {"shift page down", "\x1b[6;2~", KeyPageDown},
      {"F1 ss3", "\x1bOP", ExtendedKey(ScanF1)},
      {"F4 ss3", "\x1bOS", ExtendedKey(ScanF4)},
      {"F1 vt220", "\x1b[11~", ExtendedKey(ScanF1)},
      {"F5", "\x1b[15~", ExtendedKey(ScanF5)},
      {"F6", "\x1b[17~", ExtendedKey(ScanF6)},
      {"F10", "\x1b[21~", ExtendedKey(ScanF10)},
      {"F11", "\x1b[23~", ExtendedKey(ScanF11)},
      {"F12", "\x1b[24~", ExtendedKey(ScanF12)},
      {"linux F1", "\x1b[[A", ExtendedKey(ScanF1)},
      {"linux F5", "\x1b[[E", ExtendedKey(ScanF5)},
      {"shift F1", "\x1b[1;2P", ExtendedKey(ScanF1)},
      {"shift tab", "\x1b[Z", ExtendedKey(ScanShiftTab)},
      {"keypad enter", "\x1bOM", KeyEnter},
      {"carriage return", "\r", KeyEnter},
      {"line feed", "\n", KeyEnter},
      {"delete as backspace", "\x7f", KeyBackspace},
      {"ctrl h", "\x08", KeyBackspace},
      {"tab", "\t", KeyTab},
      {"ctrl c", "\x03", KeyBreak},
      {"lone escape", "\x1b", KeyEscape},
      {"letter", "y", "y"},
      {"e acute", "\xc3\xa9", std::string(1, '\x82')},
      {"box corner", "\xe2\x94\x8c", std::string(1, '\xda')},
      {"smiley", "\xe2\x98\xba", std::string(1, '\x01')},
      // Glyphs of the control codes that act as keys stay text.
      {"pasted heart", "\xe2\x99\xa5", "?"},
      {"pasted note", "\xe2\x99\xaa", "?"},
      {"pasted left arrow", "\xe2\x86\x90", "?"},
      {"pasted inverse bullet", "\xe2\x97\x98", "?"},
      {"no pc glyph", "\xe2\x82\xac", "?"},
      {"emoji", "\xf0\x9f\x98\x80", "?"},
  };
  // Comparing with a one-element list also fails a case that yields extra keys, such as leftover
  // bytes of a sequence.
  for (const Case& c : cases) {
    EXPECT_EQ(Decode(c.bytes), std::vector<std::string>{c.key}) << c.name;
  }
}

// A complete but unknown sequence vanishes, while malformed UTF-8 turns into "?" and good bytes
// after it survive, as the "(" does after C3.
TEST(KeyDecoder, UnknownAndBrokenInputNeverLeaksBytes) {
  EXPECT_TRUE(Decode("\x1b[200~").empty());      // bracketed paste mark
  EXPECT_TRUE(Decode("\x1b[<0;10;5M").empty());  // mouse report
  EXPECT_TRUE(Decode("\x1b[99~").empty());
  EXPECT_EQ(Decode("\x80"), std::vector<std::string>{"?"});             // stray continuation byte
  EXPECT_EQ(Decode("\xc3("), (std::vector<std::string>{"?", "("}));     // broken pair
  EXPECT_EQ(Decode("\xc0\xaf"), (std::vector<std::string>{"?", "?"}));  // overlong form
  EXPECT_EQ(Decode("\xed\xa0\x80"), std::vector<std::string>{"?"});     // surrogate
  EXPECT_EQ(Decode("\xe2\x94"), (std::vector<std::string>{"?", "?"}));  // cut short, then given up
  // Built by length, since a literal "\0" would convert to a string with no bytes and test
  // nothing.
  EXPECT_TRUE(Decode(std::string(1, '\0')).empty());
}

// When the bytes after an Escape cannot form a sequence, the Escape is given as a key and the rest
// is decoded afresh. In the second case the second Escape still begins an arrow; in the third,
// 0x01 breaks off the sequence, so "[" comes out as text.
TEST(KeyDecoder, EscapeFollowedByAKeyGivesBoth) {
  EXPECT_EQ(Decode("\x1bn"), (std::vector<std::string>{KeyEscape, "n"}));
  EXPECT_EQ(Decode("\x1b\x1b[A"), (std::vector<std::string>{KeyEscape, KeyUp}));
  EXPECT_EQ(Decode("\x1b[\x01"), (std::vector<std::string>{KeyEscape, "[", "\x01"}));
}

TEST(KeyDecoder, CarriageReturnAndLineFeedAreOneEnter) {
  EXPECT_EQ(Decode("a\r\nb\n\n"), (std::vector<std::string>{"a", KeyEnter, "b", KeyEnter, KeyEnter}));
}

// An Escape may be the first byte of a sequence, so it is held back. Fed at 100, it is still
// pending one millisecond before the timeout and comes out exactly on it.
TEST(KeyDecoder, LoneEscapeWaitsForTheTimeout) {
  KeyDecoder decoder;
  std::vector<std::string> keys;
  decoder.Feed("\x1b", 100, keys);
  EXPECT_TRUE(keys.empty());
  EXPECT_TRUE(decoder.Pending());
  decoder.Expire(100 + EscapeTimeoutMs - 1, keys);
  EXPECT_TRUE(keys.empty());
  decoder.Expire(100 + EscapeTimeoutMs, keys);
  EXPECT_EQ(keys, std::vector<std::string>{KeyEscape});
  EXPECT_FALSE(decoder.Pending());
}

TEST(KeyDecoder, SequencesSplitAnywhereDecodeTheSame) {
  const std::string stream = "a\x1b[A\x1b[15~\xc3\xa9\x1bOH\x1b[[B\r\nz\x1b[1;5D";
  const std::vector<std::string> whole = Decode(stream);
  // Pins the uncut result first, as the loops only compare with it: a, Up, F5, e acute, Home, F2,
  // Enter, z, Left.
  ASSERT_EQ(whole.size(), 9u);
  // Tries each pair of cuts in the 27 bytes, 406 in all, including empty pieces where cuts meet or
  // touch an end. Sequences, UTF-8 pairs and the CR LF pair are thus all split at each inner byte.
  for (std::size_t cut1 = 0; cut1 <= stream.size(); ++cut1) {
    for (std::size_t cut2 = cut1; cut2 <= stream.size(); ++cut2) {
      KeyDecoder decoder;
      std::vector<std::string> keys;
      decoder.Feed(stream.substr(0, cut1), 0, keys);
      decoder.Feed(stream.substr(cut1, cut2 - cut1), 5, keys);
      decoder.Feed(stream.substr(cut2), 10, keys);
      decoder.Expire(1000, keys);
      EXPECT_EQ(keys, whole) << "cut at " << cut1 << " and " << cut2;
    }
  }
}

}  // namespace tarvek

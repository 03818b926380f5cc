// What the user gave, as a message quotes it: printable, one line, a long
// text cut; and a line of the PC's screen in printable ASCII.
#include "model/typed/plain_text.h"

#include <gtest/gtest.h>

#include <string>

namespace tarvek {

TEST(PlainText, WhatTheUserGaveIsQuotedPrintableOnOneLine) {
  struct Case {
    std::string given;
    std::string shown;
  };
  const Case cases[] = {
      {"W6ABC --paper a4", "W6ABC --paper a4"},
      {"", ""},
      {"\x1b[2J\x1b[HZZ\x1b[5m", "?[2J?[HZZ?[5m"},  // no screen cleared
      {"\x1b]2;pwned\a", "?]2;pwned?"},             // no title set
      {"--a\nb\r\tc", "--a?b??c"},                  // one line
      {"del\x7f", "del?"},
      {"K\xc3\xb6ln", "K\xc3\xb6ln"},        // a character of UTF-8 stays itself
      {"\xe2\x82\xac 5", "\xe2\x82\xac 5"},  // the euro sign, three bytes
      {"c1 \xc2\x9b"
       "31m",
       "c1 ?31m"},                       // a C1 control (CSI) written in UTF-8
      {"lone \x9b\xff", "lone ??"},      // bytes of no character
      {"cut \xc3", "cut ?"},             // a character cut short
      {"\xc0\xaf \xed\xa0\x80", "? ?"},  // an overlong slash, a surrogate
      // The marks, embeddings and isolates that turn the text's direction,
      // and the line and paragraph separators: one '?' each.
      {"\xe2\x80\xae"
       "ABC",
       "?ABC"},                                                      // U+202E right-to-left override
      {"\xe2\x80\xaa\xe2\x80\xab\xe2\x80\xac\xe2\x80\xad", "????"},  // U+202A to U+202D
      {"\xe2\x80\x8e\xe2\x80\x8f", "??"},                            // U+200E, U+200F
      {"\xe2\x81\xa6\xe2\x81\xa7\xe2\x81\xa8\xe2\x81\xa9", "????"},  // U+2066 to U+2069
      {"\xd8\x9c", "?"},                                             // U+061C Arabic letter mark
      {"a\xe2\x80\xa8"
       "b\xe2\x80\xa9"
       "c",
       "a?b?c"},  // U+2028, U+2029
      // Their neighbours are characters like any other.
      {"\xe2\x80\x8d\xe2\x80\xa7\xe2\x80\xaf\xe2\x81\xa5\xe2\x81\xaa\xd8\x9b",
       "\xe2\x80\x8d\xe2\x80\xa7\xe2\x80\xaf\xe2\x81\xa5\xe2\x81\xaa\xd8\x9b"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.given);
    EXPECT_EQ(PrintableLine(c.given), c.shown);
    EXPECT_EQ(MessageLine(c.given), c.shown);
  }
}

TEST(PlainText, ALongTextIsCutWithAnEllipsis) {
  EXPECT_EQ(PrintableLine(std::string(60, 'x')), std::string(60, 'x'));
  EXPECT_EQ(PrintableLine(std::string(61, 'x')), std::string(57, 'x') + "...");
  std::string huge(100000, 'y');
  EXPECT_EQ(PrintableLine(huge), std::string(57, 'y') + "...");
  EXPECT_EQ(PrintableLine(huge, QuotedPathWidth), std::string(QuotedPathWidth - 3, 'y') + "...");
  // A message is never cut.
  EXPECT_EQ(MessageLine(huge), huge);
  // Characters are counted, not bytes, and none is cut in two.
  std::string umlauts;
  for (int i = 0; i < 70; ++i) umlauts += "\xc3\xbc";
  std::string expected;
  for (int i = 0; i < 7; ++i) expected += "\xc3\xbc";
  EXPECT_EQ(PrintableLine(umlauts, 10), expected + "...");
  // Controls count as the '?' they become.
  EXPECT_EQ(PrintableLine(std::string(5, '\n') + "abcdef", 8), "?????...");
  EXPECT_EQ(PrintableLine("abcdef", 2), "..");
}

TEST(PlainText, ALineOfTheScreenIsPrintableAscii) {
  EXPECT_EQ(Printable("DJ1ABC"), "DJ1ABC");
  EXPECT_EQ(Printable("K\xc3\xb6ln\x1b[2J\n~"), "K??ln?[2J?~");
}

}  // namespace tarvek

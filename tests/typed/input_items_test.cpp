/*
 * Tables of typed lines run through two parsers. ParseTextItem returns an optional, without a
 * value when the line is refused; ParseNumberItem returns a status beside the number. The tables
 * compare results exactly, and only for accepted lines.
 */
#include "model/typed/input_items.h"

#include <gtest/gtest.h>

#include <limits>

namespace tarvek {

// An unquoted comma refuses the line, even a trailing one, but an opening quote shields it. Only
// blanks may follow the closing quote, and a quote further inside is an ordinary character.
TEST(TextItem, TakesOneItemOrNone) {
  struct Case {
    const char* line;
    bool accepted;
    const char* item;
  };
  const Case cases[] = {
      {"Smith", true, "Smith"},
      {"   \t Smith  ", true, "Smith"},
      {"", true, ""},
      {"    ", true, ""},
      {"w1", true, "w1"},
      {"Smith, John", false, ""},
      {"Smith,", false, ""},
      {",", false, ""},
      {"\"Smith, John\"", true, "Smith, John"},
      {"  \"Smith, John\"   ", true, "Smith, John"},
      {"\"Smith, John\" x", false, ""},
      {"\"unclosed, to the end", true, "unclosed, to the end"},
      {"a \"quote\" inside", true, "a \"quote\" inside"},
      {"\"\"", true, ""},
  };
  for (const Case& c : cases) {
    auto item = ParseTextItem(c.line);
    EXPECT_EQ(item.has_value(), c.accepted) << "line [" << c.line << "]";
    if (item && c.accepted) {
      EXPECT_EQ(*item, c.item) << "line [" << c.line << "]";
    }
  }
}

TEST(NumberItem, AcceptsOneDecimalNumberBetweenBlanks) {
  struct Case {
    const char* line;
    NumberStatus status;
    float value;
  };
  // A blank line counts as 0, and D marks an exponent as E does: 1.5D-2 is 0.015. Too small a
  // number is accepted as 0, while 1e39 is past single precision and gives Overflow, not Redo.
  const Case cases[] = {
      {"41.93", NumberStatus::Accepted, 41.93f},
      {" -33.87 ", NumberStatus::Accepted, -33.87f},
      {"", NumberStatus::Accepted, 0},
      {"   ", NumberStatus::Accepted, 0},
      {"+5", NumberStatus::Accepted, 5},
      {".5", NumberStatus::Accepted, 0.5f},
      {"5.", NumberStatus::Accepted, 5},
      {"1e3", NumberStatus::Accepted, 1000},
      {"1.5D-2", NumberStatus::Accepted, 0.015f},
      {"2E+2", NumberStatus::Accepted, 200},
      {"1e-60", NumberStatus::Accepted, 0},
      {"41.93N", NumberStatus::Redo, 0},
      {"41.93 N", NumberStatus::Redo, 0},
      {"1,2", NumberStatus::Redo, 0},
      {"abc", NumberStatus::Redo, 0},
      {".", NumberStatus::Redo, 0},
      {"-", NumberStatus::Redo, 0},
      {"1e", NumberStatus::Redo, 0},
      {"1e+", NumberStatus::Redo, 0},
      {"--1", NumberStatus::Redo, 0},
      {"1 2", NumberStatus::Redo, 0},
      {"0x10", NumberStatus::Redo, 0},
      {"1e39", NumberStatus::Overflow, 0},
      {"-4e38", NumberStatus::Overflow, 0},
      {"1e999999999999", NumberStatus::Overflow, 0},
  };
  for (const Case& c : cases) {
    NumberItem item = ParseNumberItem(c.line);
    EXPECT_EQ(item.Status, c.status) << "line [" << c.line << "]";
    if (c.status == NumberStatus::Accepted) {
      EXPECT_EQ(item.Value, c.value) << "line [" << c.line << "]";
    }
  }
}

// The largest float is about 3.40282347e38. The first text rounds up to it; the second lies past
// the halfway point to the next step, about 3.40282357e38, so it overflows.
TEST(NumberItem, LargestSingleStillFits) {
  EXPECT_EQ(ParseNumberItem("3.4028234e38").Value, std::numeric_limits<float>::max());
  EXPECT_EQ(ParseNumberItem("3.4028236e38").Status, NumberStatus::Overflow);
}

}  // namespace tarvek

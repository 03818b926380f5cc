/*
 * Numbers become text with a leading blank or minus sign, singles with at most seven significant
 * digits in fixed or scientific form. Expected texts are compared whole, so a lost blank fails
 * too. ToSingle, which narrows a double to a float, is checked at its limits.
 */
#include "model/typed/number_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace tarvek {

TEST(NumberText, IntegersGetABlankOrAMinusSign) {
  EXPECT_EQ(NumberText(std::int64_t{0}), " 0");
  EXPECT_EQ(NumberText(std::int64_t{7}), " 7");
  EXPECT_EQ(NumberText(std::int64_t{-12}), "-12");
  EXPECT_EQ(NumberText(std::int64_t{12441}), " 12441");
  // The magnitude of this value does not fit in int64_t, so negating it before conversion would
  // overflow.
  EXPECT_EQ(NumberText(std::numeric_limits<std::int64_t>::min()), "-9223372036854775808");
}

TEST(NumberText, SinglePrecisionFixedAndScientific) {
  struct Case {
    float value;
    const char* text;
  };
  // Fixed form holds while seven digits suffice: 1e-7 needs seven decimals and stays fixed, but
  // 1.2e-7 needs eight and turns scientific. No zero stands before the point, and negative zero
  // loses its sign.
  const Case cases[] = {
      {0.0f, " 0"},
      {-0.0f, " 0"},
      {-0.5f, "-.5"},
      {0.5f, " .5"},
      {87.82f, " 87.82"},
      {-87.82f, "-87.82"},
      {41.93f, " 41.93"},
      {-33.87f, "-33.87"},
      {100.0f, " 100"},
      {0.1f, " .1"},
      {1.0f / 3.0f, " .3333333"},
      {123.456f, " 123.456"},
      {1234567.0f, " 1234567"},
      {12345678.0f, " 1.234568E+07"},
      {1e7f, " 1E+07"},
      {1e-7f, " .0000001"},
      {1.2e-7f, " 1.2E-07"},
      {1e-8f, " 1E-08"},
      {0.00001234f, " 1.234E-05"},
      {std::numeric_limits<float>::max(), " 3.402823E+38"},
      {-std::numeric_limits<float>::max(), "-3.402823E+38"},
      // Halves of the seventh digit go away from zero, not to the even neighbour.
      {1234567.5f, " 1234568"},
      {1234566.5f, " 1234567"},
      {-1234566.5f, "-1234567"},
      // A carry through all seven digits moves the point.
      {9999999.5e3f, " 1E+10"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(NumberText(c.value), c.text) << "value " << c.value;
  }
}

TEST(NumberText, TextNeverExceedsFourteenCharacters) {
  for (float v : {std::numeric_limits<float>::denorm_min(), -std::numeric_limits<float>::min(), 1.17549e-38f,
                  -1.234567e-30f, 8.888888e37f}) {
    EXPECT_LE(NumberText(v).size(), 14u) << NumberText(v);
  }
  EXPECT_EQ(NumberText(std::numeric_limits<float>::denorm_min()), " 1.401298E-45");
}

// Past the float range the result is infinity, not the largest float. C++ leaves a plain cast of
// such a double undefined, so the range matters before narrowing.
TEST(NumberText, ToSingleSaturatesInsteadOfOverflowing) {
  EXPECT_EQ(ToSingle(41.93), 41.93f);
  EXPECT_TRUE(std::isinf(ToSingle(1e300)));
  EXPECT_TRUE(std::isinf(ToSingle(-1e300)));
  EXPECT_TRUE(std::isnan(ToSingle(std::nan(""))));
  EXPECT_EQ(ToSingle(static_cast<double>(std::numeric_limits<float>::max())), std::numeric_limits<float>::max());
}

}  // namespace tarvek

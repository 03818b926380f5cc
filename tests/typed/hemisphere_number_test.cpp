/*
 * Feeds typed lines to ParseHemisphereNumber with the pair of letters a question allows, and
 * checks the status and, for accepted lines, the signed value. The caller names which letter is
 * positive: N for a latitude but W for a longitude, so 151.21E becomes -151.21. Letters count in
 * either case and blanks around them are ignored, while a line without a letter is read as a plain
 * number.
 */
#include "model/typed/hemisphere_number.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tarvek {

TEST(HemisphereNumber, LettersGiveTheSignTheyMean) {
  struct Case {
    const char* line;
    char positive, negative;
    NumberStatus status;
    float value;
  };
  const Case cases[] = {
      {"41.93N", 'N', 'S', NumberStatus::Accepted, 41.93f},
      {"41.93n", 'N', 'S', NumberStatus::Accepted, 41.93f},
      {"  33.87 S ", 'N', 'S', NumberStatus::Accepted, -33.87f},
      {"87.82W", 'W', 'E', NumberStatus::Accepted, 87.82f},
      {"151.21E", 'W', 'E', NumberStatus::Accepted, -151.21f},
      {"1E", 'W', 'E', NumberStatus::Accepted, -1.0f},  // one degree east, not an exponent without digits
      {"1e1E", 'W', 'E', NumberStatus::Accepted, -10.0f},
      {".5S", 'N', 'S', NumberStatus::Accepted, -0.5f},
      // Without a letter, as any number.
      {"-33.87", 'N', 'S', NumberStatus::Accepted, -33.87f},
      {"", 'N', 'S', NumberStatus::Accepted, 0.0f},
      {"1e39", 'N', 'S', NumberStatus::Overflow, 0.0f},
      {"1e39N", 'N', 'S', NumberStatus::Overflow, 0.0f},
      // The other question's letters, a letter alone, a sign with a letter,
      // two letters, a letter first, a letter inside.
      {"41.93E", 'N', 'S', NumberStatus::Redo, 0.0f},
      {"87.82N", 'W', 'E', NumberStatus::Redo, 0.0f},
      {"N", 'N', 'S', NumberStatus::Redo, 0.0f},
      {"  S", 'N', 'S', NumberStatus::Redo, 0.0f},
      {"-33.87S", 'N', 'S', NumberStatus::Redo, 0.0f},
      {"+41.93N", 'N', 'S', NumberStatus::Redo, 0.0f},
      {"41.93NN", 'N', 'S', NumberStatus::Redo, 0.0f},
      {"N41.93", 'N', 'S', NumberStatus::Redo, 0.0f},
      {"41N93", 'N', 'S', NumberStatus::Redo, 0.0f},
      {"ok", 'N', 'S', NumberStatus::Redo, 0.0f},
  };
  for (const Case& c : cases) {
    NumberItem item = ParseHemisphereNumber(c.line, c.positive, c.negative);
    EXPECT_EQ(item.Status, c.status) << "[" << c.line << "]";
    // Value is compared only here; the 0.0f in the Redo and Overflow rows is a filler that nothing
    // checks.
    if (c.status == NumberStatus::Accepted) {
      EXPECT_EQ(item.Value, c.value) << "[" << c.line << "]";
    }
  }
  // -0.0f equals 0.0f under ==, so a row in the table could not tell the two apart; the sign bit
  // can.
  EXPECT_FALSE(std::signbit(ParseHemisphereNumber("0S", 'N', 'S').Value)) << "0S is 0, not a negative zero";
}

}  // namespace tarvek

/*
 * Checks how a typed coordinate is split into its number text and the side named by a trailing
 * letter. The caller passes the two letters it accepts, and the result is lettered, without a
 * letter, or refused.
 */
#include "model/geo/hemisphere_letter.h"

#include <gtest/gtest.h>

namespace tarvek {

TEST(HemisphereLetter, TheLastLetterSaysTheSide) {
  struct Case {
    const char* line;
    char positive, negative;
    HemisphereLetterKind kind;
    const char* number;
    bool negativeSide;
  };
  // Only the last letter is cut off, so "1e1E" keeps its exponent. Blanks before the letter stay
  // in the number, those after it go. With W as the positive letter, E gives the negative side.
  const Case cases[] = {
      {"41.93N", 'N', 'S', HemisphereLetterKind::Lettered, "41.93", false},
      {"  33.87 s\t", 'N', 'S', HemisphereLetterKind::Lettered, "  33.87 ", true},
      {"151.21E", 'W', 'E', HemisphereLetterKind::Lettered, "151.21", true},
      {"1e1E", 'W', 'E', HemisphereLetterKind::Lettered, "1e1", true},
      // Not the question's letters, no letter, nothing.
      {"41.93E", 'N', 'S', HemisphereLetterKind::None, "", false},
      {"41.93", 'N', 'S', HemisphereLetterKind::None, "", false},
      {"  ", 'N', 'S', HemisphereLetterKind::None, "", false},
      // A letter alone; a sign as well as a letter.
      {" S", 'N', 'S', HemisphereLetterKind::Refused, "", false},
      {"-33.87S", 'N', 'S', HemisphereLetterKind::Refused, "", false},
      {" +41.93N", 'N', 'S', HemisphereLetterKind::Refused, "", false},
  };
  for (const Case& c : cases) {
    HemisphereLetter split = SplitHemisphereLetter(c.line, c.positive, c.negative);
    EXPECT_EQ(split.Kind, c.kind) << c.line;
    EXPECT_EQ(split.Number, c.number) << c.line;
    // The side is also checked where no letter was taken or the line was refused: it must then be
    // false.
    EXPECT_EQ(split.Negative, c.negativeSide) << c.line;
  }
}

}  // namespace tarvek

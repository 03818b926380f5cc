/*
 * Reads a signed number or one with a hemisphere letter, trying the plain form first.
 */
#include "model/typed/hemisphere_number.h"

#include "model/geo/hemisphere_letter.h"

namespace tarvek {

NumberItem ParseHemisphereNumber(std::string_view line, char positiveLetter, char negativeLetter) {
  NumberItem plain = ParseNumberItem(line);
  // Accepted and Overflow are final. "151.21E" gets past here because an E without exponent digits
  // is a Redo.
  if (plain.Status != NumberStatus::Redo) return plain;
  HemisphereLetter split = SplitHemisphereLetter(line, positiveLetter, negativeLetter);
  if (split.Kind == HemisphereLetterKind::None) return plain;
  if (split.Kind == HemisphereLetterKind::Refused) return {};
  NumberItem item = ParseNumberItem(split.Number);
  // 0S stays 0, not a negative zero.
  if (item.Status == NumberStatus::Accepted && split.Negative && item.Value != 0) item.Value = -item.Value;
  return item;
}

}  // namespace tarvek

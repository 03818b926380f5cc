#include "model/typed/number_text.h"

#include <cmath>
#include <cstdio>
#include <limits>
#include <string_view>

namespace tarvek {

std::string NumberText(std::int64_t value) {
  std::string digits =
      std::to_string(value < 0 ? -static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value));
  return (value < 0 ? "-" : " ") + digits;
}

namespace {

// The significant digits (no trailing zeros) of |value| rounded to 7 of them,
// halves away from zero, and the power of ten of the first digit.
void SevenDigits(float value, std::string& digits, int& firstExponent) {
  // Every float has an exact decimal expansion; 120 digits after the point of
  // the scientific form hold all of it, so the cut below sees the true value.
  char text[160];
  std::snprintf(text, sizeof text, "%.120e", std::fabs(static_cast<double>(value)));
  std::string_view all(text);
  std::size_t ePos = all.find('e');
  firstExponent = std::stoi(std::string(all.substr(ePos + 1)));
  std::string exact;
  for (char ch : all.substr(0, ePos)) {
    if (ch != '.') exact.push_back(ch);
  }
  digits = exact.substr(0, 7);
  if (exact.size() > 7 && exact[7] >= '5') {
    int i = 6;
    while (i >= 0 && digits[i] == '9') {
      digits[i] = '0';
      --i;
    }
    if (i < 0) {
      digits.insert(digits.begin(), '1');
      digits.pop_back();
      ++firstExponent;
    } else {
      ++digits[i];
    }
  }
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
}

}  // namespace

std::string NumberText(float value) {
  if (std::isnan(value)) return " NaN";
  if (std::isinf(value)) return value < 0 ? "-Inf" : " Inf";
  std::string text = std::signbit(value) && value != 0 ? "-" : " ";
  if (value == 0) return text + "0";

  std::string digits;
  int firstExponent = 0;
  SevenDigits(value, digits, firstExponent);
  const int k = static_cast<int>(digits.size());
  const int lastExponent = firstExponent - (k - 1);

  if (std::abs(lastExponent) <= 7 && k + lastExponent <= 7) {
    if (lastExponent >= 0) {
      text += digits + std::string(lastExponent, '0');
    } else {
      int integerDigits = k + lastExponent;
      if (integerDigits > 0) {
        text += digits.substr(0, integerDigits) + "." + digits.substr(integerDigits);
      } else {
        text += '.';
        text.append(static_cast<std::size_t>(-integerDigits), '0');
        text += digits;
      }
    }
    return text;
  }
  text += digits.substr(0, 1);
  if (k > 1) {
    text += '.';
    text.append(digits, 1);
  }
  char exponent[16];
  std::snprintf(exponent, sizeof exponent, "E%c%02d", firstExponent < 0 ? '-' : '+', std::abs(firstExponent));
  return text + exponent;
}

float ToSingle(double value) {
  constexpr double largest = std::numeric_limits<float>::max();
  if (std::isnan(value)) return std::numeric_limits<float>::quiet_NaN();
  if (value > largest || value < -largest) {
    // Values that round to the largest single still do; beyond that, infinity.
    double halfStep = std::ldexp(1.0, 127 - 24);
    if (std::fabs(value) < largest + halfStep)
      return value < 0 ? -std::numeric_limits<float>::max() : std::numeric_limits<float>::max();
    return value < 0 ? -std::numeric_limits<float>::infinity() : std::numeric_limits<float>::infinity();
  }
  return static_cast<float>(value);
}

}  // namespace tarvek

// Fuzzes the number text form and the narrowing to single precision.
//
// Input: up to 8 bytes, little-endian: the first 4 a single-precision value
// (any bit pattern), all 8 an integer and a double.
//
// Invariants for NumberText(float):
// - NaN is " NaN", the infinities " Inf" and "-Inf", both zeros " 0";
// - otherwise the text is "-" for a negative value or a blank, then either a
//   fixed form (digits with at most one point, no leading zero, no trailing
//   zero after the point, no point last) or a scientific one (a non-zero
//   digit, then a point and digits ending in a non-zero one, then E, a sign
//   and two digits), at most 14 characters;
// - the decimal number the text stands for is exactly the value rounded to 7
//   significant digits, halves away from zero, as computed here from the
//   value's exact binary expansion with integer arithmetic; so its relative
//   error is at most 5e-7, and a value with an exact decimal form of at most
//   7 digits reads back as itself;
// - the form is scientific exactly when the last kept digit stands for a
//   power of ten e with |e| > 7 or k + e > 7 (k the digits kept);
// - prompted number input takes the text back: accepted, as the single that
//   strtof makes of it.
// For NumberText(int64): a blank or "-", then the decimal digits without a
// leading zero, reading back as the same integer.
// For ToSingle(double): the nearest single, ties to even, beyond single range
// an infinity, as worked out here on the double's bits.
#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "model/typed/input_items.h"
#include "model/typed/number_text.h"

namespace tarvek {

namespace {

// A decimal number: Digits (no leading or trailing zero, at least one digit)
// times ten to the power LastExponent.
struct Decimal {
  std::string Digits;
  int LastExponent = 0;
  friend bool operator==(const Decimal&, const Decimal&) = default;
};

std::string DecimalText(const Decimal& d) { return d.Digits + "e" + std::to_string(d.LastExponent); }

void Normalize(Decimal& d) {
  std::size_t first = d.Digits.find_first_not_of('0');
  d.Digits.erase(0, first == std::string::npos ? d.Digits.size() - 1 : first);
  while (d.Digits.size() > 1 && d.Digits.back() == '0') {
    d.Digits.pop_back();
    ++d.LastExponent;
  }
}

// A big unsigned integer in limbs of nine decimal digits, least significant first.
using Limbs = std::vector<std::uint32_t>;

void MultiplySmall(Limbs& number, std::uint32_t factor) {
  std::uint64_t carry = 0;
  for (std::uint32_t& limb : number) {
    std::uint64_t product = static_cast<std::uint64_t>(limb) * factor + carry;
    limb = static_cast<std::uint32_t>(product % 1000000000u);
    carry = product / 1000000000u;
  }
  while (carry > 0) {
    number.push_back(static_cast<std::uint32_t>(carry % 1000000000u));
    carry /= 1000000000u;
  }
}

std::string LimbDigits(const Limbs& number) {
  std::string digits = std::to_string(number.back());
  for (std::size_t i = number.size() - 1; i-- > 0;) {
    char limb[16];
    std::snprintf(limb, sizeof limb, "%09u", static_cast<unsigned>(number[i]));
    digits += limb;
  }
  return digits;
}

// The exact decimal value of a positive finite single: mantissa m times 2^q
// is m 2^q when q >= 0, and m 5^-q times 10^q when q < 0.
Decimal ExactDecimal(float value) {
  std::uint32_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  std::uint32_t biased = (bits >> 23) & 0xFF;
  std::uint32_t mantissa = bits & 0x7FFFFF;
  int q = -149;
  if (biased != 0) {
    mantissa |= 0x800000;
    q = static_cast<int>(biased) - 150;
  }
  Limbs number{mantissa % 1000000000u, mantissa / 1000000000u};
  if (number.back() == 0) number.pop_back();
  for (int i = 0; i < (q >= 0 ? q : -q); ++i) MultiplySmall(number, q >= 0 ? 2 : 5);
  Decimal exact{LimbDigits(number), q >= 0 ? 0 : q};
  Normalize(exact);
  return exact;
}

// Rounded to 7 significant digits, halves away from zero.
Decimal SevenDigits(Decimal d) {
  if (d.Digits.size() <= 7) return d;
  bool up = d.Digits[7] >= '5';
  d.LastExponent += static_cast<int>(d.Digits.size()) - 7;
  d.Digits.resize(7);
  if (up) {
    int i = 6;
    while (i >= 0 && d.Digits[i] == '9') d.Digits[i--] = '0';
    if (i < 0) d.Digits.insert(d.Digits.begin(), '1');
    else ++d.Digits[i];
  }
  Normalize(d);
  return d;
}

bool IsDigit(char ch) { return ch >= '0' && ch <= '9'; }

// Reads the text after the sign: the decimal number it stands for, whether it
// is scientific, and whether its form is well made.
bool ReadNumberText(std::string_view body, Decimal& value, bool& scientific) {
  std::size_t e = body.find('E');
  scientific = e != std::string_view::npos;
  std::string_view mantissa = body.substr(0, e);
  int exponent = 0;
  if (scientific) {
    std::string_view power = body.substr(e + 1);
    if (power.size() != 3 || (power[0] != '+' && power[0] != '-') || !IsDigit(power[1]) || !IsDigit(power[2])) {
      return false;
    }
    exponent = (power[1] - '0') * 10 + (power[2] - '0');
    if (power[0] == '-') exponent = -exponent;
  }
  std::size_t point = mantissa.find('.');
  std::string digits;
  for (char ch : mantissa) {
    if (ch == '.') continue;
    if (!IsDigit(ch)) return false;
    digits.push_back(ch);
  }
  if (digits.empty() || mantissa.find('.', point == std::string_view::npos ? 0 : point + 1) != std::string_view::npos) {
    return false;
  }
  if (point != std::string_view::npos) {
    if (point + 1 == mantissa.size() || mantissa.back() == '0') return false;  // no point last, no trailing zero
  }
  if (scientific) {
    if (digits[0] == '0' || (point != std::string_view::npos && point != 1)) return false;
    value.LastExponent = exponent - static_cast<int>(digits.size()) + 1;
  } else {
    if (digits[0] == '0' && point != 0 && mantissa != "0") return false;  // no leading zero
    std::size_t fraction = point == std::string_view::npos ? 0 : mantissa.size() - point - 1;
    value.LastExponent = -static_cast<int>(fraction);
  }
  value.Digits = digits;
  Normalize(value);
  return true;
}

void CheckFloatText(float value) {
  std::string text = NumberText(value);
  auto detail = [&] {
    char shown[48];
    std::snprintf(shown, sizeof shown, "%a (%.9g)", static_cast<double>(value), static_cast<double>(value));
    return std::string(shown) + " gave " + Quoted(text);
  };

  if (std::isnan(value)) return Require(text == " NaN", "NaN is shown as NaN", detail);
  if (std::isinf(value)) return Require(text == (value < 0 ? "-Inf" : " Inf"), "infinities are shown as Inf", detail);
  if (value == 0) return Require(text == " 0", "both zeros are shown as 0", detail);

  Require(text.size() <= 14, "the number text form is at most 14 characters", detail);
  Require(text[0] == (value < 0 ? '-' : ' '), "the text starts with - for a negative value, a blank otherwise", detail);
  Decimal shownValue;
  bool scientific = false;
  Require(ReadNumberText(std::string_view(text).substr(1), shownValue, scientific), "the text is well formed", detail);

  Decimal exact = ExactDecimal(std::fabs(value));
  Decimal expected = SevenDigits(exact);
  Require(shownValue == expected, "the text is the value rounded to 7 significant digits, halves away from zero",
          [&] { return detail() + ", expected " + DecimalText(expected); });
  int k = static_cast<int>(expected.Digits.size());
  int e = expected.LastExponent;
  Require(scientific == !(std::abs(e) <= 7 && k + e <= 7), "scientific notation exactly beyond 7 digits", detail);

  double reread = std::strtod(text.c_str(), nullptr);
  double error = std::fabs(reread - static_cast<double>(value)) / std::fabs(static_cast<double>(value));
  Require(error <= 5e-7 * (1 + 1e-9), "the text is within 5e-7 of the value", detail);
  float single = std::strtof(text.c_str(), nullptr);
  if (exact.Digits.size() <= 7) Require(single == value, "a value of at most 7 digits reads back as itself", detail);

  NumberItem typed = ParseNumberItem(text);
  Require(typed.Status == NumberStatus::Accepted && std::memcmp(&typed.Value, &single, sizeof single) == 0,
          "prompted number input takes the text back", detail);
}

void CheckIntegerText(std::int64_t value) {
  std::string text = NumberText(value);
  auto detail = [&] { return std::to_string(value) + " gave " + Quoted(text); };
  Require(text.size() >= 2 && text[0] == (value < 0 ? '-' : ' '), "an integer's text starts with - or a blank", detail);
  Require(text[1] != '0' || text == " 0", "an integer's digits have no leading zero", detail);
  std::uint64_t magnitude = 0;
  auto [end, error] = std::from_chars(text.data() + 1, text.data() + text.size(), magnitude);
  Require(error == std::errc() && end == text.data() + text.size(), "an integer's text is digits", detail);
  std::uint64_t expected = value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
  Require(magnitude == expected, "an integer's text reads back as the integer", detail);
}

// The single nearest to a double, ties to the even one, beyond single range
// an infinity: worked out on the double's bits with integer arithmetic (the C
// library's hexadecimal reading misrounds some subnormal singles, so it cannot
// serve here).
float NearestSingle(double value) {
  std::uint64_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  float sign = (bits >> 63) != 0 ? -1.0f : 1.0f;
  int biased = static_cast<int>((bits >> 52) & 0x7FF);
  std::uint64_t mantissa = bits & ((std::uint64_t{1} << 52) - 1);
  if (biased == 0x7FF) return mantissa != 0 ? std::nanf("") : sign * INFINITY;
  if (biased == 0 && mantissa == 0) return sign * 0.0f;
  int exponent = -1074;  // value = mantissa * 2^exponent
  if (biased != 0) {
    mantissa |= std::uint64_t{1} << 52;
    exponent = biased - 1075;
  }
  int top = 63 - std::countl_zero(mantissa) + exponent;  // the power of two of the leading bit
  int last = std::max(-149, top - 23);                   // the power of two of the single's last bit
  int dropped = last - exponent;
  std::uint64_t kept = mantissa;
  if (dropped > 0) {
    kept = dropped < 64 ? mantissa >> dropped : 0;
    std::uint64_t rest = dropped < 64 ? mantissa & ((std::uint64_t{1} << dropped) - 1) : mantissa;
    std::uint64_t half = dropped < 65 ? std::uint64_t{1} << (dropped - 1) : UINT64_MAX;
    if (rest > half || (rest == half && (kept & 1) != 0)) ++kept;
  } else {
    kept = mantissa << -dropped;
  }
  // kept is at most 2^24; the single is kept * 2^last unless that is 2^128 or more.
  if (last > 104 || (last == 104 && kept == (std::uint64_t{1} << 24))) return sign * INFINITY;
  return sign * std::ldexp(static_cast<float>(kept), last);
}

void CheckToSingle(double value) {
  float single = ToSingle(value);
  float expected = NearestSingle(value);
  bool same = std::isnan(value) ? std::isnan(single) : std::memcmp(&single, &expected, sizeof single) == 0;
  Require(same, "ToSingle gives the nearest single", [&] {
    char text[96];
    std::snprintf(text, sizeof text, "%a gave %a, expected %a", value, static_cast<double>(single),
                  static_cast<double>(expected));
    return std::string(text);
  });
}

}  // namespace

}  // namespace tarvek

// The entry point stands outside the namespace and takes its names.
using namespace tarvek;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::uint8_t bytes[8] = {};
  if (size > 0) std::memcpy(bytes, data, size < 8 ? size : 8);
  float single = 0;
  std::int64_t integer = 0;
  double real = 0;
  std::memcpy(&single, bytes, sizeof single);
  std::memcpy(&integer, bytes, sizeof integer);
  std::memcpy(&real, bytes, sizeof real);
  CheckFloatText(single);
  CheckIntegerText(integer);
  CheckToSingle(real);
  return 0;
}

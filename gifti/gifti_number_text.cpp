/*
 * Checks and stores numbers given as text, using from_chars so that the locale has no say. Both
 * public functions strip one plus sign, branch on the kind of type and insist that the whole text
 * is consumed. When reading, floats first try a short exact route and go to from_chars only if
 * that declines. Where from_chars reports a float out of range, a scan of the digits decides
 * between overflow, which is refused, and underflow, which counts as zero.
 */
#include "gifti/gifti_number_text.h"

#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <system_error>

namespace varnel {
namespace {

using Kind = GiftiNumberType::Kind;

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// For a decimal number that does not fit its type: whether it is too large,
// rather than so small that it reads as zero (which gifticlib keeps).
bool beyondLargest(const char* p, const char* end) {
  if (p < end && (*p == '+' || *p == '-')) ++p;
  while (p < end && *p == '0') ++p;
  long long integerDigits = 0, leadingZeros = 0;
  for (; p < end && isDigit(*p); ++p) ++integerDigits;
  if (p < end && *p == '.') {
    ++p;
    // Zeros after the point matter only while no nonzero digit has been seen before it.
    if (integerDigits == 0) {
      for (; p < end && *p == '0'; ++p) ++leadingZeros;
    }
    while (p < end && isDigit(*p)) ++p;
  }
  long long exponent = 0;
  if (p < end && (*p == 'e' || *p == 'E')) {
    ++p;
    const bool negative = p < end && *p == '-';
    if (p < end && (*p == '+' || *p == '-')) ++p;
    for (; p < end && isDigit(*p); ++p) {
      // The cap keeps a very long exponent from overflowing while leaving it far beyond either
      // type's range.
      if (exponent < 1000000) exponent = exponent * 10 + (*p - '0');
    }
    if (negative) exponent = -exponent;
  }
  // This is the power of ten of the first nonzero digit: 2 for "123.4", -3 for "0.001". As the
  // caller already knows the number is out of range, the sign of the sum is enough to tell huge
  // from tiny.
  const long long magnitude = (integerDigits > 0 ? integerDigits - 1 : -(leadingZeros + 1));
  return magnitude + exponent > 0;
}

template <class Float>
bool isFloatOfType(const char* begin, const char* end) {
  Float value{};
  const auto [stop, error] = std::from_chars(begin, end, value, std::chars_format::general);
  if (stop != end) return false;
  if (error == std::errc::result_out_of_range) return !beyondLargest(begin, end);
  return error == std::errc();
}

template <class T>
void store(T value, void* out) {
  // Copying bytes lets `out` point anywhere in a buffer, whatever its alignment.
  std::memcpy(out, &value, sizeof value);
}

// The casts would cut off a value that is too wide without notice, so the caller must have checked
// the range first. Widths other than 1, 2, 4 and 8 are refused.
bool storeWhole(const GiftiNumberType& type, long long value, void* out) {
  switch (type.bytes) {
    case 1:
      type.kind == Kind::Signed ? store(static_cast<int8_t>(value), out)
                                : store(static_cast<uint8_t>(value), out);
      return true;
    case 2:
      type.kind == Kind::Signed ? store(static_cast<int16_t>(value), out)
                                : store(static_cast<uint16_t>(value), out);
      return true;
    case 4:
      type.kind == Kind::Signed ? store(static_cast<int32_t>(value), out)
                                : store(static_cast<uint32_t>(value), out);
      return true;
    case 8:
      store(value, out);
      return true;
    default:
      return false;
  }
}

// Beyond FLT_MAX by less than half a step still rounds to it.
constexpr double kFloatRoundsToInfinity = 3.4028235677973366e38;

// A decimal number of at most 15 digits whose power of ten is at most 22
// either way: both are exact doubles, so their product or quotient is the
// correctly rounded value, as from_chars gives it. False for any other text,
// which the caller reads the long way.
bool readShortDecimal(const char* p, const char* end, double& out) {
  static constexpr double kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                       1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                       1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
  const bool negative = p < end && *p == '-';
  if (negative) ++p;
  uint64_t mantissa = 0;
  int digits = 0, fraction = 0;
  // A long run of digits may wrap the mantissa, which is harmless because the digit count is
  // tested before it is used.
  for (; p < end && isDigit(*p); ++p, ++digits)
    mantissa = mantissa * 10 + static_cast<unsigned>(*p - '0');
  if (p < end && *p == '.') {
    for (++p; p < end && isDigit(*p); ++p, ++digits, ++fraction) {
      mantissa = mantissa * 10 + static_cast<unsigned>(*p - '0');
    }
  }
  if (digits == 0 || digits > 15) return false;
  int exponent = 0;
  if (p < end && (*p == 'e' || *p == 'E')) {
    ++p;
    const bool below = p < end && *p == '-';
    if (p < end && (*p == '+' || *p == '-')) ++p;
    if (p == end) return false;
    for (; p < end && isDigit(*p); ++p) {
      // Stops before the int could overflow; such exponents are outside the table anyway.
      if (exponent > 100) return false;
      exponent = exponent * 10 + (*p - '0');
    }
    if (below) exponent = -exponent;
  }
  if (p != end) return false;
  // "12.5e3" has mantissa 125, one fraction digit and exponent 3, so the power is 2 and the result
  // 125 * 100 = 12500.
  const int power = exponent - fraction;
  if (power < -22 || power > 22) return false;
  double value = static_cast<double>(mantissa);
  value = power < 0 ? value / kPowers[-power] : value * kPowers[power];
  out = negative ? -value : value;
  return true;
}

}  // namespace

// Writes to `out` only when it returns true. The rules on signs and ranges are repeated in
// isNumberOfType, so a change to what one accepts belongs in the other too.
bool readNumberOfType(const GiftiNumberType& type, const char* begin, const char* end, void* out) {
  if (begin < end && *begin == '+') {
    ++begin;
    // With the plus gone, "+-5" would otherwise be read as -5.
    if (begin < end && (*begin == '+' || *begin == '-')) return false;
  }
  switch (type.kind) {
    case Kind::Signed: {
      long long value = 0;
      const auto [stop, error] = std::from_chars(begin, end, value);
      // The lower bound is compared as signed and the upper as unsigned; without the test for
      // value >= 0, -1 would turn into a huge unsigned number and be refused.
      if (stop != end || error != std::errc() || value < type.lowest ||
          (value >= 0 && static_cast<unsigned long long>(value) > type.highest)) {
        return false;
      }
      return storeWhole(type, value, out);
    }
    case Kind::Unsigned: {
      unsigned long long value = 0;
      const auto [stop, error] = std::from_chars(begin, end, value);
      if (stop != end || error != std::errc() || value > type.highest) return false;
      if (type.bytes == 8) {
        store(value, out);
        return true;
      }
      return storeWhole(type, static_cast<long long>(value), out);
    }
    case Kind::Float32:
    case Kind::Float64: {
      double value = 0;
      // The quick route only declines, it does not judge: a false here leaves the text to
      // from_chars below.
      if (readShortDecimal(begin, end, value)) {
        if (type.kind == Kind::Float64) {
          store(value, out);
        } else {
          store(static_cast<float>(value), out);  // within a float's range: 15 digits, 1e22 at most
        }
        return true;
      }
      const auto [stop, error] = std::from_chars(begin, end, value, std::chars_format::general);
      if (stop != end) return false;
      if (error == std::errc::result_out_of_range) {
        if (beyondLargest(begin, end)) return false;
        // from_chars leaves the value unset when out of range, so zero is put in by hand with the
        // text's sign. A number was matched, so there is a first character to look at.
        value = *begin == '-' ? -0.0 : 0.0;  // too small for a double, as strtod gives it
      } else if (error != std::errc()) {
        return false;
      }
      if (type.kind == Kind::Float64) {
        store(value, out);
        return true;
      }
      // A finite double past FLT_MAX is settled before the cast, which is not defined for it.
      // 3.4028235e38 lies just above FLT_MAX and is stored as FLT_MAX, while 3.5e38 is refused;
      // infinities written as such pass through.
      if (std::isfinite(value) && std::fabs(value) > static_cast<double>(FLT_MAX)) {
        if (std::fabs(value) >= kFloatRoundsToInfinity) return false;
        value = value < 0 ? -static_cast<double>(FLT_MAX) : static_cast<double>(FLT_MAX);
      }
      store(static_cast<float>(value), out);
      return true;
    }
    case Kind::None:
      break;
  }
  return false;
}

// Float32 text is parsed directly as a float here, whereas readNumberOfType goes through a double;
// for whole numbers both use the same bounds.
bool isNumberOfType(const GiftiNumberType& type, const char* begin, const char* end) {
  // One plus sign may lead, as strtod and strtol read it.
  if (begin < end && *begin == '+') {
    ++begin;
    if (begin < end && (*begin == '+' || *begin == '-')) return false;
  }
  switch (type.kind) {
    case Kind::Signed: {
      long long value = 0;
      const auto [stop, error] = std::from_chars(begin, end, value);
      return stop == end && error == std::errc() && value >= type.lowest &&
             (value < 0 || static_cast<unsigned long long>(value) <= type.highest);
    }
    case Kind::Unsigned: {
      unsigned long long value = 0;
      const auto [stop, error] = std::from_chars(begin, end, value);
      return stop == end && error == std::errc() && value <= type.highest;
    }
    case Kind::Float32:
      return isFloatOfType<float>(begin, end);
    case Kind::Float64:
      return isFloatOfType<double>(begin, end);
    case Kind::None:
      break;
  }
  return false;
}

}  // namespace varnel

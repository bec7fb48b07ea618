/*
 * Checks or stores the text of one number, using std::from_chars so that the result does not
 * depend on the locale. isNumberOfType only answers whether the text fits the type, while
 * readNumberOfType also writes the value in the type's width; both take one leading plus and
 * demand that the text be used up. When a float is out of range, from_chars does not say in which
 * direction, so both ask beyondLargest, which separates overflow, refused, from underflow,
 * accepted.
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
  // The text has already matched the pattern of from_chars, so its form need not be checked again.
  // Leading zeros are skipped uncounted, or 000.5 would seem to have three integer digits.
  if (p < end && (*p == '+' || *p == '-')) ++p;
  while (p < end && *p == '0') ++p;
  long long integerDigits = 0, leadingZeros = 0;
  for (; p < end && isDigit(*p); ++p) ++integerDigits;
  if (p < end && *p == '.') {
    ++p;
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
      // Without the cap a very long exponent would overflow the sum; further digits are dropped.
      if (exponent < 1000000) exponent = exponent * 10 + (*p - '0');
    }
    if (negative) exponent = -exponent;
  }
  // The power of ten of the first nonzero digit. 12e400 gives 1 + 400 = 401, too large; 0.003e-400
  // gives -3 - 400 = -403, too small. The sign is enough, because a number out of range is never
  // near 1.
  const long long magnitude = (integerDigits > 0 ? integerDigits - 1 : -(leadingZeros + 1));
  return magnitude + exponent > 0;
}

template <class Float>
bool isFloatOfType(const char* begin, const char* end) {
  Float value{};
  const auto [stop, error] = std::from_chars(begin, end, value, std::chars_format::general);
  // from_chars moves stop past the whole number even when it is out of range, so the end can be
  // tested first. Empty text passes this test and fails the last one as an invalid argument.
  if (stop != end) return false;
  if (error == std::errc::result_out_of_range) return !beyondLargest(begin, end);
  return error == std::errc();
}

template <class T>
void store(T value, void* out) {
  std::memcpy(out, &value, sizeof value);
}

// The caller checks the range first: the casts would silently cut a value that does not fit. A
// width other than 1, 2, 4 or 8 bytes writes nothing and gives false.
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

}  // namespace

bool readNumberOfType(const GiftiNumberType& type, const char* begin, const char* end, void* out) {
  if (begin < end && *begin == '+') {
    // from_chars takes no plus, so it is skipped here. Without the second test, +-5 would then be
    // read as -5.
    ++begin;
    if (begin < end && (*begin == '+' || *begin == '-')) return false;
  }
  switch (type.kind) {
    case Kind::Signed: {
      long long value = 0;
      const auto [stop, error] = std::from_chars(begin, end, value);
      // The upper limit is compared as unsigned only once the value is known not to be negative,
      // or -1 would count as a huge number.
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
      // Eight bytes are stored without passing through long long, which cannot represent the upper
      // half of their range.
      if (type.bytes == 8) {
        store(value, out);
        return true;
      }
      return storeWhole(type, static_cast<long long>(value), out);
    }
    case Kind::Float32:
    case Kind::Float64: {
      double value = 0;
      const auto [stop, error] = std::from_chars(begin, end, value, std::chars_format::general);
      if (stop != end) return false;
      if (error == std::errc::result_out_of_range) {
        if (beyondLargest(begin, end)) return false;
        value = *begin == '-' ? -0.0 : 0.0;  // too small for a double, as strtod gives it
      } else if (error != std::errc()) {
        return false;
      }
      if (type.kind == Kind::Float64) {
        store(value, out);
        return true;
      }
      // Casting a double beyond FLT_MAX to float is undefined, so the rounding is done by hand:
      // 3.4028235e38 lies just above FLT_MAX and becomes FLT_MAX, while 3.5e38 is refused.
      // Infinities and NaN go straight to the cast.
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

#include "gifti/gifti_number_text.h"

#include <charconv>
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
      if (exponent < 1000000) exponent = exponent * 10 + (*p - '0');
    }
    if (negative) exponent = -exponent;
  }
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

}  // namespace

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

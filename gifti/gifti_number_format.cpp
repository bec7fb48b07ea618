/*
 * Writes numbers as text without printf, each function returning the end of its output so that
 * calls can be chained along one buffer. Doubles go through to_chars, with NaN caught first
 * because its spelling depends on the platform. Floats take a faster path that splits the bits and
 * scales them with integers, and fall back to the double route for infinities, NaN and large
 * values.
 */
#include "gifti/gifti_number_format.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace varnel {
namespace {

// The printf gifticlib is built with on Windows (mingw-w64's own, for C99
// formats) writes a NaN without its sign; glibc writes "-nan".
char* formatNotANumber(char* out, double value) {
#ifdef _WIN32
  (void)value;
  std::memcpy(out, "nan", 3);
  return out + 3;
#else
  // A comparison with zero is false for NaN, so the sign has to come from its bit.
  if (std::signbit(value)) {
    std::memcpy(out, "-nan", 4);
    return out + 4;
  }
  std::memcpy(out, "nan", 3);
  return out + 3;
#endif
}

}  // namespace

char* formatFixed6(char* out, double value) {
  if (std::isnan(value)) return formatNotANumber(out, value);
  return std::to_chars(out, out + kMaxFormattedNumber, value, std::chars_format::fixed, 6).ptr;
}

namespace {

// The two digits of n stand at offset 2n: 42 is read from 84 and 85.
constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

char* writeWhole(char* out, uint64_t value) {
  // Twenty digits hold the largest uint64_t. They are filled from the back, two at a time: 12345
  // places 45, then 23, then the single 1.
  char digits[20];
  char* end = digits + sizeof digits;
  char* at = end;
  while (value >= 100) {
    const size_t pair = static_cast<size_t>(value % 100) * 2;
    value /= 100;
    *--at = kDigitPairs[pair + 1];
    *--at = kDigitPairs[pair];
  }
  if (value >= 10) {
    const size_t pair = static_cast<size_t>(value) * 2;
    *--at = kDigitPairs[pair + 1];
    *--at = kDigitPairs[pair];
  } else {
    *--at = static_cast<char>('0' + value);
  }
  const size_t length = static_cast<size_t>(end - at);
  std::memcpy(out, at, length);
  return out + length;
}

// Six digits of a fraction in millionths, leading zeros included.
char* writeMillionths(char* out, uint32_t value) {
  for (int i = 2; i >= 0; --i) {
    const size_t pair = static_cast<size_t>(value % 100) * 2;
    value /= 100;
    out[2 * i] = kDigitPairs[pair];
    out[2 * i + 1] = kDigitPairs[pair + 1];
  }
  return out + 6;
}

}  // namespace

char* formatFloatFixed6(char* out, float value) {
  uint32_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  const uint32_t exponent = (bits >> 23) & 0xff;
  const uint64_t mantissa = bits & 0x7fffff;
  // value = m * 2^e exactly.
  const uint64_t m = exponent == 0 ? mantissa : mantissa | (uint64_t{1} << 23);
  // A zero exponent field means no hidden bit and a fixed scale of 2^-149; otherwise the bias of
  // 127 and the 23 mantissa bits give exponent - 150.
  const int e = exponent == 0 ? -149 : static_cast<int>(exponent) - 150;
  // m is below 2^24, so a shift of up to 40 still fits in 64 bits.
  if (exponent == 0xff || e > 40) return formatFixed6(out, static_cast<double>(value));
  if (bits >> 31) *out++ = '-';
  if (e >= 0) {
    out = writeWhole(out, m << e);
    std::memcpy(out, ".000000", 7);
    return out + 7;
  }
  // value * 10^6 = n / 2^k, rounded to a whole number of millionths.
  const uint64_t n = m * 1000000;
  const int k = -e;
  uint64_t q = 0;
  // n stays below 2^44, so from k = 64 on the value is far under half a millionth and q stays 0;
  // shifting by 64 or more would be undefined. For 0.5f, m is 2^23 and k is 24, which gives q =
  // 500000 and "0.500000".
  if (k < 64) {
    q = n >> k;
    const uint64_t rest = n & ((uint64_t{1} << k) - 1);
    const uint64_t half = uint64_t{1} << (k - 1);
    if (rest > half || (rest == half && (q & 1) != 0)) ++q;
  }
  out = writeWhole(out, q / 1000000);
  *out++ = '.';
  return writeMillionths(out, static_cast<uint32_t>(q % 1000000));
}

char* formatGeneral6(char* out, double value) {
  if (std::isnan(value)) return formatNotANumber(out, value);
  return std::to_chars(out, out + kMaxFormattedNumber, value, std::chars_format::general, 6).ptr;
}

char* formatWhole(char* out, int64_t value) {
  return std::to_chars(out, out + kMaxFormattedNumber, value).ptr;
}

}  // namespace varnel

#include "gifti/gifti_number_format.h"

#include <charconv>
#include <cmath>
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

char* formatGeneral6(char* out, double value) {
  if (std::isnan(value)) return formatNotANumber(out, value);
  return std::to_chars(out, out + kMaxFormattedNumber, value, std::chars_format::general, 6).ptr;
}

char* formatWhole(char* out, int64_t value) {
  return std::to_chars(out, out + kMaxFormattedNumber, value).ptr;
}

}  // namespace varnel

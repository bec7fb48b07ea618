/*
 * Turns a byte stream into Base64 by packing three bytes into 24 bits and cutting those into four
 * digits. Up to two bytes wait in carry_ between calls, so finish must follow the last put.
 */
#include "core/base64_groups.h"

#include <cstdint>

namespace varnel {
namespace {

char* group(const unsigned char* b, char* at) {
  const uint32_t bits = (uint32_t{b[0]} << 16) | (uint32_t{b[1]} << 8) | b[2];
  at[0] = kBase64Alphabet[(bits >> 18) & 63];
  at[1] = kBase64Alphabet[(bits >> 12) & 63];
  at[2] = kBase64Alphabet[(bits >> 6) & 63];
  at[3] = kBase64Alphabet[bits & 63];
  return at + 4;
}

}  // namespace

char* Base64Groups::put(const unsigned char* bytes, size_t count, char* out) {
  size_t i = 0;
  if (carried_ > 0) {
    while (carried_ < 3 && i < count) carry_[carried_++] = bytes[i++];
    if (carried_ < 3) return out;
    out = group(carry_, out);
    carried_ = 0;
  }
  for (; count - i >= 3; i += 3) out = group(bytes + i, out);
  while (i < count) carry_[carried_++] = bytes[i++];
  return out;
}

char* Base64Groups::finish(char* out) {
  if (carried_ == 0) return out;
  // Zeros replace bytes left from an earlier group, which would otherwise leak into the last digit
  // kept: a lone "M" gives "TQ==".
  for (size_t i = carried_; i < 3; ++i) carry_[i] = 0;
  const size_t digits = carried_ + 1;
  char* end = group(carry_, out);
  for (size_t i = digits; i < 4; ++i) out[i] = '=';
  carried_ = 0;
  return end;
}

}  // namespace varnel

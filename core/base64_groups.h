#pragma once
#include <cstddef>

namespace varnel {

// The 64 digits of Base64, in the order of their values.
inline constexpr char kBase64Alphabet[] =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Base64 of bytes that arrive in pieces: each whole group of three as soon as
// it is there, the one or two bytes left over padded with '=' at the end.
class Base64Groups {
 public:
  // The most digits `put` of `count` bytes writes.
  static constexpr size_t digitsFor(size_t count) { return (count + 2) / 3 * 4; }

  // Writes the digits of the whole groups the carried bytes and these make,
  // and carries what is left; returns the end of what it wrote.
  char* put(const unsigned char* bytes, size_t count, char* out);
  // The last group, padded, when bytes are carried (four digits at most);
  // returns the end of what it wrote.
  char* finish(char* out);

 private:
  unsigned char carry_[3] = {0, 0, 0};
  size_t carried_ = 0;
};

}  // namespace varnel

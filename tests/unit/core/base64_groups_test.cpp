#include "core/base64_groups.h"

#include <gtest/gtest.h>

#include <string>

namespace varnel {
namespace {

struct Known {
  std::string bytes;
  const char* digits;
};

// Each remainder and its padding, and every digit: the last bytes are those
// whose Base64 is the alphabet itself.
const Known kKnown[] = {
    {"", ""},
    {"f", "Zg=="},
    {"fo", "Zm8="},
    {"foo", "Zm9v"},
    {"foob", "Zm9vYg=="},
    {"fooba", "Zm9vYmE="},
    {"foobar", "Zm9vYmFy"},
    {std::string(
         "\x00\x10\x83\x10\x51\x87\x20\x92\x8b\x30\xd3\x8f\x41\x14\x93\x51\x55\x97\x61\x96\x9b\x71"
         "\xd7\x9f\x82\x18\xa3\x92\x59\xa7\xa2\x9a\xab\xb2\xdb\xaf\xc3\x1c\xb3\xd3\x5d\xb7\xe3\x9e"
         "\xbb\xf3\xdf\xbf",
         48),
     "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/"},
};

// The bytes in three pieces; no piece writes more than the room it is said to need.
std::string encode(const std::string& bytes, size_t firstCut, size_t secondCut) {
  Base64Groups groups;
  std::string out(Base64Groups::digitsFor(bytes.size()), '?');
  const auto* b = reinterpret_cast<const unsigned char*>(bytes.data());
  char* at = out.data();
  const size_t cuts[] = {0, firstCut, secondCut, bytes.size()};
  for (size_t k = 0; k < 3; ++k) {
    const size_t length = cuts[k + 1] - cuts[k];
    char* end = groups.put(b + cuts[k], length, at);
    EXPECT_LE(static_cast<size_t>(end - at), Base64Groups::digitsFor(length));
    at = end;
  }
  char last[4];
  const std::string tail(last, static_cast<size_t>(groups.finish(last) - last));
  out.resize(static_cast<size_t>(at - out.data()));
  return out + tail;
}

TEST(Base64Groups, BytesInAnyPiecesGiveTheDigitsOfTheWhole) {
  for (const Known& known : kKnown) {
    const std::string& bytes = known.bytes;
    for (size_t first = 0; first <= bytes.size(); ++first) {
      for (size_t second = first; second <= bytes.size(); ++second) {
        SCOPED_TRACE(::testing::Message() << known.digits << " cut at " << first << ", " << second);
        EXPECT_EQ(encode(bytes, first, second), known.digits);
      }
    }
  }
}

}  // namespace
}  // namespace varnel

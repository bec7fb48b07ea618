/*
 * Checks the Base64 decoder for GIFTI data by feeding it the same text whole and in pieces. The
 * helper decode runs a Base64DataCheck over a buffer of the expected size and gathers what was
 * accepted, the problem text and the decoded bytes. One test compares the bytes with the source,
 * and the other compares whole reading with reading by single characters on damaged text.
 */
#include "gifti/gifti_base64_data.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdlib>
#include <string>
#include <vector>

#include "base64_text.h"

namespace varnel {
namespace {

struct Outcome {
  bool taken = false, finished = false;
  std::string problem;
  std::string bytes;
};

// Whole, the text meets the decoder's fast paths; a character at a time,
// only its one-by-one reading.
Outcome decode(const std::string& text, long long expected, size_t piece) {
  GiftiDataBuffer buffer(static_cast<size_t>(expected));
  Base64DataCheck check(expected, false, "the test's bytes", &buffer);
  Outcome o;
  o.taken = true;
  // The first refusal ends the loop, and finish is then not called, so the problem kept is the one
  // from that piece. The last piece may be shorter than the others.
  for (size_t at = 0; at < text.size() && o.taken; at += piece) {
    o.taken = check.take(text.data() + at, std::min(piece, text.size() - at));
  }
  o.finished = o.taken && check.finish();
  o.problem = check.problem();
  // The size is read while the buffer still holds its memory. After release the memory belongs to
  // the caller and has to be freed here.
  const size_t size = buffer.size();
  char* data = static_cast<char*>(buffer.release());
  if (data != nullptr) o.bytes.assign(data, size);
  std::free(data);
  return o;
}

// A fixed seed gives the same bytes on each run, so a failure can be repeated. The bytes come from
// bits 16 to 23 of the state because the low bits of such a generator repeat after short cycles.
std::vector<unsigned char> someBytes(size_t n) {
  std::vector<unsigned char> bytes(n);
  uint32_t state = 12345;
  for (auto& b : bytes) {
    state = state * 1103515245u + 12345u;
    b = static_cast<unsigned char>(state >> 16);
  }
  return bytes;
}

TEST(Base64DataCheck, DecodesEveryLengthWholeAndInPieces) {
  // The lengths leave every remainder by three, and so each kind of padding, and stand just below,
  // at and above 12 and 48.
  for (size_t n : {0, 1, 2, 3, 11, 12, 13, 47, 48, 49, 100, 4099}) {
    const std::vector<unsigned char> bytes = someBytes(n);
    const std::string text = base64Text(std::string(bytes.begin(), bytes.end()));
    // A piece longer than the text passes it in one call. Pieces of 1, 5 and 17 split the groups
    // of four characters at changing places.
    for (size_t piece : {text.size() + 1, size_t{1}, size_t{5}, size_t{17}}) {
      const Outcome o = decode(text, static_cast<long long>(n), piece);
      EXPECT_TRUE(o.finished) << n << " bytes, pieces of " << piece << ": " << o.problem;
      EXPECT_EQ(o.bytes, std::string(bytes.begin(), bytes.end())) << n << ", " << piece;
    }
  }
}

// Every byte value in every place of a block of sixteen characters: read
// whole, the text gives what it gives read a character at a time.
TEST(Base64DataCheck, EveryCharacterReadsAsOneByOne) {
  const std::vector<unsigned char> bytes = someBytes(48);
  const std::string plain =
      base64Text(std::string(bytes.begin(), bytes.end()));  // 64 characters, no padding
  // The damaged character moves through the first 32 of the 64, two full blocks of sixteen, so
  // valid text always follows it.
  for (size_t place = 0; place < 32; ++place) {
    for (int value = 0; value < 256; ++value) {
      std::string text = plain;
      text[place] = static_cast<char>(value);
      const Outcome whole = decode(text, 48, text.size());
      const Outcome single = decode(text, 48, 1);
      ASSERT_EQ(whole.taken, single.taken) << "byte " << value << " at " << place;
      ASSERT_EQ(whole.finished, single.finished) << "byte " << value << " at " << place;
      ASSERT_EQ(whole.problem, single.problem) << "byte " << value << " at " << place;
      // Bytes are compared only for a text that was accepted to its end; for a refused one, the
      // same verdict and the same problem text are enough.
      if (whole.finished) {
        ASSERT_EQ(whole.bytes, single.bytes) << "byte " << value << " at " << place;
      }
    }
  }
}

}  // namespace
}  // namespace varnel

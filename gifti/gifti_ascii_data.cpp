/*
 * Checks the numbers of a text block that arrives in pieces, and stores them in binary when given
 * a buffer. Pieces go to take in order, then finish is called once. A number cut by the end of a
 * piece waits in number_ until white space or finish ends it; endNumber counts and reads each one.
 */
#include "gifti/gifti_ascii_data.h"

#include <cstring>

#include "core/text_format.h"
#include "gifti/gifti_number_text.h"
#include "gifti/gifti_refusals.h"

namespace varnel {
namespace {

using Kind = GiftiNumberType::Kind;

// A number as the failure line shows it: control characters replaced.
std::string shown(const char* text, size_t length) {
  std::string out(text, length);
  for (char& c : out) {
    // The cast keeps bytes from 0x80 up, which a signed char would make negative and so below
    // 0x20.
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
  }
  return out;
}

}  // namespace

AsciiDataCheck::AsciiDataCheck(const GiftiNumberType& type, long long expected, std::string what,
                               GiftiDataBuffer* out, bool countOnly)
    : type_(type), expected_(expected), what_(std::move(what)), out_(out), countOnly_(countOnly) {}

bool AsciiDataCheck::append(const char* text, size_t length) {
  // numberLength_ never exceeds kLongestNumber, so the subtraction cannot wrap. The message uses
  // count_ + 1 because this number is not counted until it ends.
  if (length > kLongestNumber - numberLength_) {
    return fail(formatText(refusalFormat(GiftiRefusal::NumberTooLong), count_ + 1, kLongestNumber));
  }
  std::memcpy(number_ + numberLength_, text, length);
  numberLength_ += length;
  return true;
}

bool AsciiDataCheck::endNumber(const char* begin, const char* end) {
  ++count_;
  bool read = false;
  // Numbers past the expected count are only counted, for the failure line.
  if (out_ != nullptr && count_ <= expected_) {
    const size_t width = static_cast<size_t>(type_.bytes);
    if (!out_->reserve(width)) return fail(refusalFormat(GiftiRefusal::NoMemoryForData));
    read = readNumberOfType(type_, begin, end, out_->end());
    // Grows only after a successful read, so a refused number adds nothing to the buffer.
    if (read) out_->grow(width);
  } else {
    read = isNumberOfType(type_, begin, end);
  }
  if (!read) {
    const bool whole = type_.kind == Kind::Signed || type_.kind == Kind::Unsigned;
    return fail(formatText(refusalFormat(GiftiRefusal::NotANumberOfType), count_,
                           shown(begin, static_cast<size_t>(end - begin)).c_str(),
                           whole ? "a whole number in the range of" : "a number of", type_.name));
  }
  return true;
}

bool AsciiDataCheck::take(const char* text, size_t length) {
  if (countOnly_) {
    for (size_t i = 0; i < length; ++i) {
      const bool space = isXmlSpace(text[i]);
      // A word counts at its first character, and inWord_ lasts between pieces: "12" followed by
      // "3 4" gives 2 words.
      if (!space && !inWord_) ++count_;
      inWord_ = !space;
    }
    return true;
  }
  size_t i = 0;
  while (i < length) {
    if (isXmlSpace(text[i])) {
      if (numberLength_ > 0) {
        if (!endNumber(number_, number_ + numberLength_)) return false;
        numberLength_ = 0;
      }
      ++i;
      continue;
    }
    const size_t start = i;
    while (i < length && !isXmlSpace(text[i])) ++i;
    // A whole number inside this piece is read where it stands.
    if (numberLength_ == 0 && i < length) {
      // The same limit as in append, so the result does not depend on where the pieces are cut.
      if (i - start > kLongestNumber) {
        return fail(
            formatText(refusalFormat(GiftiRefusal::NumberTooLong), count_ + 1, kLongestNumber));
      }
      if (!endNumber(text + start, text + i)) return false;
      continue;
    }
    // The word touches the end of the piece or continues a kept one. With "1.5 2" and then "7 ",
    // 1.5 is read in place, "2" is kept, and the space ends "27".
    if (!append(text + start, i - start)) return false;
  }
  return true;
}

bool AsciiDataCheck::finish() {
  // The last number may have no white space after it.
  if (numberLength_ > 0 && !endNumber(number_, number_ + numberLength_)) return false;
  numberLength_ = 0;
  if (count_ != expected_)
    return fail(
        formatText(refusalFormat(GiftiRefusal::NumberCountMismatch), count_, what_.c_str()));
  return true;
}

}  // namespace varnel

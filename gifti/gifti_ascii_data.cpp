#include "gifti/gifti_ascii_data.h"

#include <cstring>

#include "core/text_format.h"
#include "gifti/gifti_number_text.h"

namespace varnel {
namespace {

using Kind = GiftiNumberType::Kind;

// A number as the failure line shows it: control characters replaced.
std::string shown(const char* text, size_t length) {
  std::string out(text, length);
  for (char& c : out) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
  }
  return out;
}

}  // namespace

AsciiDataCheck::AsciiDataCheck(const GiftiNumberType& type, long long expected, std::string what)
    : type_(type), expected_(expected), what_(std::move(what)) {}

bool AsciiDataCheck::append(const char* text, size_t length) {
  if (length > kLongestNumber - numberLength_) {
    return fail(
        formatText("number %lld is longer than %zu characters", count_ + 1, kLongestNumber));
  }
  std::memcpy(number_ + numberLength_, text, length);
  numberLength_ += length;
  return true;
}

bool AsciiDataCheck::endNumber() {
  ++count_;
  const bool whole = type_.kind == Kind::Signed || type_.kind == Kind::Unsigned;
  if (!isNumberOfType(type_, number_, number_ + numberLength_)) {
    return fail(formatText("number %lld (\"%s\") is not %s %s", count_,
                           shown(number_, numberLength_).c_str(),
                           whole ? "a whole number in the range of" : "a number of", type_.name));
  }
  numberLength_ = 0;
  return true;
}

bool AsciiDataCheck::take(const char* text, size_t length) {
  size_t i = 0;
  while (i < length) {
    if (isXmlSpace(text[i])) {
      if (numberLength_ > 0 && !endNumber()) return false;
      ++i;
      continue;
    }
    const size_t start = i;
    while (i < length && !isXmlSpace(text[i])) ++i;
    if (!append(text + start, i - start)) return false;
  }
  return true;
}

bool AsciiDataCheck::finish() {
  if (numberLength_ > 0 && !endNumber()) return false;
  if (count_ != expected_) return fail(formatText("%lld numbers for %s", count_, what_.c_str()));
  return true;
}

}  // namespace varnel

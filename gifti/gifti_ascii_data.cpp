#include "gifti/gifti_ascii_data.h"

#include <charconv>
#include <cstring>
#include <system_error>

#include "core/text_format.h"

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

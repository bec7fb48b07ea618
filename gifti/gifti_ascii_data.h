#pragma once
#include <cstddef>
#include <string>

#include "gifti/gifti_array_attributes.h"
#include "gifti/gifti_data_check.h"

namespace varnel {

// An ASCII data block: exactly `expected` numbers separated by white space,
// each one of the type (whole numbers in its range; floats within its
// range, NaN and infinities allowed). `what` is what the count must fit,
// for the failure line: "1283 numbers for dimensions 642 x 3". Given `out`,
// each number is stored there in the type's width as it is read. With
// `countOnly` the words are counted and not read as numbers.
class AsciiDataCheck : public GiftiDataCheck {
 public:
  AsciiDataCheck(const GiftiNumberType& type, long long expected, std::string what,
                 GiftiDataBuffer* out = nullptr, bool countOnly = false);
  bool take(const char* text, size_t length) override;
  bool finish() override;

  // Longer numbers are refused: the check keeps one at most, in a fixed buffer.
  static constexpr size_t kLongestNumber = 128;

 private:
  bool append(const char* text, size_t length);
  bool endNumber(const char* begin, const char* end);

  GiftiNumberType type_;
  long long expected_;
  std::string what_;
  GiftiDataBuffer* out_;
  bool countOnly_;
  bool inWord_ = false;  // when only counting
  long long count_ = 0;
  char number_[kLongestNumber];
  size_t numberLength_ = 0;
};

}  // namespace varnel

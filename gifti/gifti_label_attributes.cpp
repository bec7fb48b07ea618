#include "gifti/gifti_label_attributes.h"

#include <cstdint>
#include <cstring>

#include "core/text_format.h"
#include "gifti/gifti_array_attributes.h"
#include "gifti/gifti_number_text.h"

namespace varnel {
namespace {

const GiftiNumberType kKey{GiftiNumberType::Kind::Signed, INT32_MIN, INT32_MAX, "NIFTI_TYPE_INT32"};
const GiftiNumberType kChannel{GiftiNumberType::Kind::Float32, 0, 0, "NIFTI_TYPE_FLOAT32"};

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// The value without the white space around it, as gifticlib's number reading skips it.
bool isNumber(const GiftiNumberType& type, const char* value) {
  const char* begin = value;
  const char* end = value + std::strlen(value);
  while (begin < end && isSpace(*begin)) ++begin;
  while (end > begin && isSpace(end[-1])) --end;
  return begin < end && isNumberOfType(type, begin, end);
}

}  // namespace

bool LabelAttributeCheck::label(const char* const* attributes, std::string& problem) {
  ++labels_;
  int channels = 0;
  bool key = false;
  for (const char* const* a = attributes; a[0] != nullptr; a += 2) {
    const char* name = a[0];
    const char* value = a[1];
    const bool isKey = std::strcmp(name, "Key") == 0 || std::strcmp(name, "Index") == 0;
    bool isChannel = false;
    for (const char* channel : {"Red", "Green", "Blue", "Alpha"}) {
      isChannel = isChannel || std::strcmp(name, channel) == 0;
    }
    if (!isKey && !isChannel) continue;
    if (!isNumber(isKey ? kKey : kChannel, value)) {
      problem = formatText("Label %d: %s \"%s\" is not a%s number", labels_, name, value,
                           isKey ? " whole 32-bit" : "");
      return false;
    }
    key = key || isKey;
    if (isChannel) ++channels;
  }
  if (!key) {
    problem = formatText("Label %d has no Key", labels_);
    return false;
  }
  if (channels != 0 && channels != 4) {
    problem = formatText("Label %d gives some of Red, Green, Blue and Alpha, not all", labels_);
    return false;
  }
  const bool coloured = channels == 4;
  if (labels_ == 1) {
    coloured_ = coloured;
  } else if (coloured != coloured_) {
    problem = formatText(coloured ? "Label %d has a colour, but Label 1 has none"
                                  : "Label %d has no colour, but Label 1 has one",
                         labels_);
    return false;
  }
  return true;
}

}  // namespace varnel

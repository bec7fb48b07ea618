/*
 * Reads the key and colour channels from one label's XML attributes, given as name and value
 * pointers in turn with a null name at the end. Each value must be a number of its type once the
 * white space around it is dropped. The results are meant for use after true; on false some of
 * them may already be changed.
 */
#include "gifti/gifti_label_attributes.h"

#include <cstdint>
#include <cstring>

#include "core/text_format.h"
#include "gifti/gifti_array_attributes.h"
#include "gifti/gifti_number_text.h"
#include "gifti/gifti_refusals.h"

namespace varnel {
namespace {

// A key must fit a signed 32-bit integer, so 2147483648 is refused.
const GiftiNumberType kKey{GiftiNumberType::Kind::Signed, INT32_MIN, INT32_MAX, "NIFTI_TYPE_INT32",
                           4};
const GiftiNumberType kChannel{GiftiNumberType::Kind::Float32, 0, 0, "NIFTI_TYPE_FLOAT32", 4};

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// The value without the white space around it, as gifticlib's number reading skips it.
bool readNumber(const GiftiNumberType& type, const char* value, void* out) {
  const char* begin = value;
  const char* end = value + std::strlen(value);
  while (begin < end && isSpace(*begin)) ++begin;
  while (end > begin && isSpace(end[-1])) --end;
  // An empty or blank value leaves begin equal to end and is no number.
  return begin < end && readNumberOfType(type, begin, end, out);
}

}  // namespace

bool LabelAttributeCheck::label(const char* const* attributes, int& key, float rgba[4],
                                bool& coloured, std::string& problem) {
  // Counted before the checks, so that messages give the number of the label at fault.
  ++labels_;
  static const char* const kChannels[] = {"Red", "Green", "Blue", "Alpha"};
  // Channels that are not given stay 1: Red="0.5" alone gives 0.5, 1, 1, 1 with coloured true.
  for (int c = 0; c < 4; ++c) rgba[c] = 1.0f;
  coloured = false;
  bool keyed = false;
  for (const char* const* a = attributes; a[0] != nullptr; a += 2) {
    const char* name = a[0];
    const char* value = a[1];
    // Either name serves as the key; if both are present, the later one wins.
    const bool isKey = std::strcmp(name, "Key") == 0 || std::strcmp(name, "Index") == 0;
    int channel = -1;
    for (int c = 0; c < 4; ++c) {
      if (std::strcmp(name, kChannels[c]) == 0) channel = c;
    }
    // Other attributes are ignored, whatever their values.
    if (!isKey && channel < 0) continue;
    bool number = false;
    if (isKey) {
      int32_t read = 0;
      number = readNumber(kKey, value, &read);
      key = read;
    } else {
      number = readNumber(kChannel, value, &rgba[channel]);
    }
    if (!number) {
      problem = formatText(refusalFormat(GiftiRefusal::LabelValueNotNumber), labels_, name, value,
                           isKey ? " whole 32-bit" : "");
      return false;
    }
    keyed = keyed || isKey;
    coloured = coloured || channel >= 0;
  }
  if (!keyed) {
    problem = formatText(refusalFormat(GiftiRefusal::LabelWithoutKey), labels_);
    return false;
  }
  return true;
}

}  // namespace varnel

/*
 * Turns metadata text into numbers and looks up entries by name, each giving nothing on failure,
 * so a null from the lookup can go straight into the parser.
 */
#include "gifti/gifti_metadata.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstring>

namespace varnel {

std::optional<double> decimalNumber(const char* text) {
  if (text == nullptr) return std::nullopt;
  const char* begin = text;
  const char* end = text + std::strlen(text);
  while (begin < end && std::isspace(static_cast<unsigned char>(*begin))) ++begin;
  while (end > begin && std::isspace(static_cast<unsigned char>(end[-1]))) --end;
  // from_chars takes no leading plus itself.
  if (begin < end && *begin == '+') ++begin;
  double value = 0.0;
  const std::from_chars_result result = std::from_chars(begin, end, value);
  // "2.5mm" fails because parsing stops before the end; the finite check drops "inf" and "nan",
  // which from_chars accepts.
  if (begin == end || result.ec != std::errc() || result.ptr != end || !std::isfinite(value)) {
    return std::nullopt;
  }
  return value;
}

const char* giftiMetadataValue(const giiMetaData& meta, const char* name) {
  if (meta.name == nullptr || meta.value == nullptr) return nullptr;
  for (int k = meta.length - 1; k >= 0; --k) {
    if (meta.name[k] != nullptr && std::strcmp(meta.name[k], name) == 0) return meta.value[k];
  }
  return nullptr;
}

}  // namespace varnel

/*
 * Turns a whole text into a finite float with strtof and refuses everything else, whether empty,
 * trailed, out of range, infinite or not a number.
 */
#include "host/cli/number_word.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace varnel_cli {

std::optional<float> finiteNumber(const std::string& text) {
  char* end = nullptr;
  // strtof sets errno on a range error but does not clear it, so an old ERANGE would refuse a good
  // number.
  errno = 0;
  const float value = std::strtof(text.c_str(), &end);
  if (text.empty() || *end != '\0' || errno == ERANGE || !std::isfinite(value)) return std::nullopt;
  return value;
}

}  // namespace varnel_cli

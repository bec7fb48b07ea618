/*
 * Picks the distribution parameters out of a data array's name and value pairs and parses them as
 * numbers. parameterEntries keeps unusable entries too, without a value, so that the caller can
 * report them and let them override earlier ones.
 */
#include "smp/distribution_metadata.h"

#include <cmath>
#include <cstring>

#include "core/text_format.h"
#include "gifti/gifti_metadata.h"

namespace varnel {
namespace {

// A decimal number that fits the degrees of freedom.
std::optional<double> parseNumber(const char* text) {
  const std::optional<double> value = decimalNumber(text);
  if (!value || !fitsDegreesOfFreedom(*value)) return std::nullopt;
  return value;
}

// The number of "intent_p1" to "intent_p3", or 0 for any other name.
int parameterNumber(const char* name) {
  if (name == nullptr) return 0;
  for (int n = 1; n <= 3; ++n) {
    if (std::strcmp(name, formatText("intent_p%d", n).c_str()) == 0) return n;
  }
  return 0;
}

}  // namespace

bool fitsDegreesOfFreedom(double value) {
  if (!std::isfinite(value)) return false;
  const double truncated = std::trunc(value);
  // Truncating before comparing lets 2147483647.9 fit, as 2147483647, while 2147483648.0 does not.
  return truncated >= -2147483648.0 && truncated <= 2147483647.0;
}

// Call only with a value that passed fitsDegreesOfFreedom: casting one outside the int32_t range
// is undefined behaviour.
int32_t degreesOfFreedom(double parameter) { return static_cast<int32_t>(std::trunc(parameter)); }

std::vector<ParameterEntry> parameterEntries(const giiDataArray& array) {
  std::vector<ParameterEntry> entries;
  const giiMetaData& meta = array.meta;
  for (int k = 0; k < meta.length && meta.name != nullptr; ++k) {
    ParameterEntry entry;
    entry.number = parameterNumber(meta.name[k]);
    if (entry.number == 0) continue;
    // Borrowed from the array's metadata, so the entry must not outlive the image.
    entry.text = meta.value != nullptr ? meta.value[k] : nullptr;
    entry.value = parseNumber(entry.text);
    entries.push_back(entry);
  }
  return entries;
}

}  // namespace varnel

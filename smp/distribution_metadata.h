#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "gifti/gifti_image.h"

namespace varnel {

// One "intent_p1" to "intent_p3" entry of a data array's metadata.
struct ParameterEntry {
  int number = 0;              // 1 to 3
  const char* text = nullptr;  // as the file gives it, or null
  // A finite decimal number within the 32-bit integer range, blanks around it
  // allowed, read the same in every locale; none for anything else.
  std::optional<double> value;
};

// The array's entries of those names, in file order: a later entry of one
// name overrides an earlier one, an unusable one too.
std::vector<ParameterEntry> parameterEntries(const giiDataArray& array);

// Whether a parameter ends up as 32-bit degrees of freedom, truncated toward zero.
bool fitsDegreesOfFreedom(double value);

// A parameter that fits, in whole degrees of freedom.
int32_t degreesOfFreedom(double parameter);

}  // namespace varnel

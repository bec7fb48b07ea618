#pragma once
#include <optional>

#include "gifti/gifti_image.h"

namespace varnel {

// A finite decimal number, blanks around it and one leading plus sign
// allowed, read the same in every locale; nothing for any other text.
std::optional<double> decimalNumber(const char* text);

// The value of the last entry named exactly `name` (a later entry overrides
// an earlier one), or null when there is none.
const char* giftiMetadataValue(const giiMetaData& meta, const char* name);

}  // namespace varnel

#pragma once

#include "gifti/gifti_array_attributes.h"

namespace varnel {

// Whether the text from begin to end is one number of the type, written as
// gifticlib reads it with strtol and strtod but with nothing left over: a
// whole number in the type's range, or a decimal float that does not overflow
// the type (NaN and infinities allowed; hexadecimal floats are not). One
// leading plus sign is allowed.
bool isNumberOfType(const GiftiNumberType& type, const char* begin, const char* end);

}  // namespace varnel

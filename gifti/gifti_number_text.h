#pragma once

#include "gifti/gifti_array_attributes.h"

namespace varnel {

// Whether the text from begin to end is one number of the type, written as
// gifticlib reads it with strtol and strtod but with nothing left over: a
// whole number in the type's range, or a decimal float that does not overflow
// the type (NaN and infinities allowed; hexadecimal floats are not). One
// leading plus sign is allowed.
bool isNumberOfType(const GiftiNumberType& type, const char* begin, const char* end);

// The same, storing the number in the type's own width at `out` (type.bytes
// bytes, in this machine's byte order). A float32 is read as a double and
// rounded, as strtod and numpy read it; one too small for its type is 0.
bool readNumberOfType(const GiftiNumberType& type, const char* begin, const char* end, void* out);

}  // namespace varnel

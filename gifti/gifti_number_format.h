#pragma once
#include <cstddef>
#include <cstdint>

namespace varnel {

// Numbers as gifticlib's writer prints them, without printf: values and
// matrix entries with "%f", label colours with "%g", whole numbers with
// "%d". Each writes into `out`, which must hold kMaxFormattedNumber bytes,
// and returns the end of what it wrote (no zero byte): "%f" of the lowest
// double takes 317.
inline constexpr size_t kMaxFormattedNumber = 320;

char* formatFixed6(char* out, double value);
// The same for a float, the way the values of an array are written: exact
// integer arithmetic on the float's bits for the usual magnitudes, rounding
// a tie to even as printf does, formatFixed6 for the rest.
char* formatFloatFixed6(char* out, float value);
char* formatGeneral6(char* out, double value);
char* formatWhole(char* out, int64_t value);

}  // namespace varnel

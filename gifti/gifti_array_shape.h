#pragma once
#include "gifti/gifti_image.h"

namespace varnel {

// Lays out a new array as every export of ours writes it: ASCII, little-endian,
// row-major, no external file, `rows` rows of `columns` values of the type
// (one dimension when columns is 1). The data are not allocated.
void shapeAsciiArray(giiDataArray& array, int intent, int datatype, int rows, int columns = 1);

}  // namespace varnel

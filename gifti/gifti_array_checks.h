#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "gifti/gifti_image.h"

namespace varnel {

// The first array of the image with the intent, or null.
const giiDataArray* firstArrayWithIntent(const gifti_image& image, int intent);

// Checks that the array's data are what its attributes say, so that no read
// can leave them: 1 to 6 dimensions, none negative, a known index order, a
// plain number type, nvals the product of the dimensions, nbyper the size of
// the type and data present when there are values. `what` names the array in
// the problem text ("The <what> array ..."). An image that readGiftiImage
// read from a file always passes; this guards images built otherwise.
bool checkArrayLayout(const giiDataArray& array, const char* what, std::string& problem);

// The product of the dimensions after the first: the values per row.
long long valuesPerRow(const giiDataArray& array);

// The first `count` values of a checked array as 32-bit floats, in storage
// order. Any plain number type is converted; a value beyond the float range
// or fewer values than `count` are refused.
bool arrayValuesAsFloat(const giiDataArray& array, size_t count, const char* what,
                        std::vector<float>& values, std::string& problem);

// The same where no conversion is needed: the array's own values when it
// holds 32-bit floats and at least `count` of them, else `values` filled by
// arrayValuesAsFloat. Null with `problem` when that refuses the array.
const float* arrayFloats(const giiDataArray& array, size_t count, const char* what,
                         std::vector<float>& values, std::string& problem);

// The first `count` values of a checked array as 32-bit integers, in storage
// order: integer types whose values fit, and whole-valued floats that fit.
bool arrayValuesAsInt32(const giiDataArray& array, size_t count, const char* what,
                        std::vector<int32_t>& values, std::string& problem);

}  // namespace varnel

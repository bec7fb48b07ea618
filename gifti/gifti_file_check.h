#pragma once
#include <string>

namespace varnel {

// One streaming pass over a regular GIFTI file before gifticlib may read it: true
// when the file is one gifticlib can read safely and whose data back its
// dimensions; otherwise false with `problem` saying what is wrong (for
// instance "DataArray 2: 1283 numbers for dimensions 642 x 3"); the caller
// names the file.
bool checkGiftiFile(const std::string& path, std::string& problem);

}  // namespace varnel

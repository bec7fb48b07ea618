#pragma once
#include <string>

namespace varnel {

// One streaming pass over a GIFTI file before gifticlib may read it: true
// when the file is one gifticlib can read safely and whose data back its
// dimensions; otherwise false with `problem` saying what is wrong.
bool checkGiftiFile(const std::string& path, std::string& problem);

}  // namespace varnel

#pragma once
#include <string>

#include "gifti/gifti_outline.h"

namespace varnel {

// Writes the file an outline describes, byte for byte as gifti_write_image
// writes the same image (gifticlib's version entry added to the image
// metadata, its indentation, attribute order and number formats), reading
// the values as they are written. Through the checked atomic writer: false
// when anything failed, the target then as it was. An array whose values do
// not come to its dimensions, of another data type, or in ASCII with more
// than two dimensions, fails the file.
bool writeGiftiOutline(const GiftiOutline& outline, const std::string& path);

}  // namespace varnel

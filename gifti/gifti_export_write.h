#pragma once
#include <string>

#include "gifti/gifti_image.h"

namespace varnel {

// Writes an exported image (null when it could not be built) and tells the
// host log how it went; true when the file was written.
bool writeExportedImage(gifti_image* image, const std::string& output);

}  // namespace varnel

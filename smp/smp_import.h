#pragma once
#include <string>

#include "gifti/gifti_image.h"

namespace varnel {

// "Import" of a GIFTI file classified as surface maps.
bool importSurfaceMapsFromGifti(const gifti_image& image, const std::string& path,
                                bool printToLogtab, bool openInHost);

}  // namespace varnel

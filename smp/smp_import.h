#pragma once
#include <string>

#include "gifti/gifti_image.h"

namespace varnel {

// "Import" of a GIFTI file classified as surface maps: the .smp file beside
// it, the degrees of freedom from the arrays' metadata or the user, and, with
// openInHost, the maps handed to the host's current surface and the file
// loaded onto it.
bool importSurfaceMapsFromGifti(const gifti_image& image, const std::string& path,
                                bool printToLogtab, bool openInHost);

}  // namespace varnel

#pragma once
#include <string>

#include "gifti/gifti_image.h"

namespace varnel {

// "Import" of a GIFTI file classified as patches of interest: one patch per
// label-table entry, written beside the file as NAME.poi. False when the
// image has no usable label data or the file could not be written.
bool importPOIFromGifti(const gifti_image& image, const std::string& path, bool printToLogtab,
                        bool openInHost);

}  // namespace varnel

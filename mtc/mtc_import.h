#pragma once
#include <string>

#include "gifti/gifti_image.h"

namespace varnel {

// "Import" of a GIFTI file classified as a mesh time course: every array a
// volume, handed to the host as a new time course of its current surface,
// which saves it beside the GIFTI file as NAME.mtc and, with openInHost,
// links it. True when the host has the time course and the saved file is
// there.
bool importTimeCourseFromGifti(const gifti_image& image, const std::string& path,
                               bool printToLogtab, bool openInHost);

}  // namespace varnel

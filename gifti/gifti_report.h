#pragma once
#include <string>

#include "gifti/gifti_image.h"

namespace varnel {

// The header report text of a GIFTI image: everything but the data values.
std::string composeGiftiHeader(const gifti_image& image, const std::string& fileName);

// The header report of a GIFTI image: everything but the data values. Logs
// and/or writes it beside fileName; false when the info file could not be written.
bool reportGiftiHeader(const gifti_image* image, bool toFile, bool toLog,
                       const std::string& fileName);

// "Print" for GIFTI files: reports the header of the .gii file at path. False
// when it could not be read or its report not written.
bool printGiftiHeader(const std::string& path, bool toFile, bool toLog);

}  // namespace varnel

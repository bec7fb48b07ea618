#pragma once
#include <string>

#include <gifti_io.h>

namespace varnel {

// The header report of a GIFTI image: everything but the data values. Logs
// and/or writes it beside fileName; false when the info file could not be written.
bool reportGiftiHeader(const gifti_image* image, bool toFile, bool toLog,
                       const std::string& fileName);

// "Print" for GIFTI files: asks for a .gii file and reports its header.
bool printGiftiHeader(bool toFile, bool toLog);

}  // namespace varnel

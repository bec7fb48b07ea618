#pragma once
#include <string>

#include "srf/srf_file.h"

namespace varnel {

std::string composeSRFHeader(const SRFFile& model);

// Logs and/or writes the surface's header report; false when the info file
// could not be written.
bool reportSRFHeader(const SRFFile& model, bool toFile, bool toLog);

// "Print" for surfaces: the .srf file at path (fromFile), or the host's
// current surface. False when the surface could not be obtained or its info
// file not written.
bool printSRFHeader(const std::string& path, bool fromFile, bool toFile, bool toLog);

}  // namespace varnel

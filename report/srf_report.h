#pragma once
#include <string>

#include "formats/srf_file.h"

namespace varnel {

std::string composeSRFHeader(const SRFFile& model);

// Logs and/or writes the surface's header report; false when the info file
// could not be written.
bool reportSRFHeader(const SRFFile& model, bool toFile, bool toLog);

// "Print" for surfaces: a chosen .srf file, or the host's current surface.
bool printSRFHeader(bool fromFile, bool toFile, bool toLog);

}  // namespace varnel

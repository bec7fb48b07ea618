#pragma once
#include <string>

#include "smp/smp_file.h"

namespace varnel {

std::string composeSMPHeader(const SMPFile& model);

// Logs and/or writes the maps' header report; false when the info file could
// not be written.
bool reportSMPHeader(const SMPFile& model, bool toFile, bool toLog);

// "Print" for surface maps: the .smp file at path (fromFile), or the maps of
// the host's current surface. False when the maps could not be obtained or
// their info file not written.
bool printSMPHeader(const std::string& path, bool fromFile, bool toFile, bool toLog);

}  // namespace varnel

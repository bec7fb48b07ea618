#pragma once
#include <string>

#include "mtc/mtc_file.h"

namespace varnel {

std::string composeMTCHeader(const MTCFile& model);

// Logs and/or writes the time course's header report; false when the info
// file could not be written.
bool reportMTCHeader(const MTCFile& model, bool toFile, bool toLog);

// "Print" for time courses: the .mtc file at path (fromFile), or the host's
// current time course. False when it could not be obtained or its info file
// not written.
bool printMTCHeader(const std::string& path, bool fromFile, bool toFile, bool toLog);

}  // namespace varnel

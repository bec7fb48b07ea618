#pragma once
#include <string>

#include "poi/poi_file.h"

namespace varnel {

std::string composePOIHeader(const POIFile& model);

// Logs and/or writes the patches' header report; false when the info file
// could not be written.
bool reportPOIHeader(const POIFile& model, bool toFile, bool toLog);

// "Print" of patches of interest: the .poi file at path (fromFile) or the
// host's current patches. False when they could not be obtained or their info
// file not written.
bool printPOIHeader(const std::string& path, bool fromFile, bool toFile, bool toLog);

}  // namespace varnel

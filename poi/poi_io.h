#pragma once
#include <string>

#include "poi/poi_file.h"

namespace varnel {

// Reads the .poi file at path, logging when it cannot.
bool readPOIFile(const std::string& path, POIFile& model);

// Writes the model to its FileName; tells the process's output when it cannot,
// and logs why, writing nothing, when a text of the model would not read back
// as it is.
bool writePOIFile(const POIFile& model);

// The model of a .poi file (fromFile) or of the host's current patches. Never
// fails silently: a model that could not be had is marked NotObtained (and
// carries kPOINotObtained as its version).
POIFile obtainPOIFile(const std::string& path, bool fromFile);

}  // namespace varnel

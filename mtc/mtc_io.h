#pragma once
#include <string>

#include "mtc/mtc_file.h"

namespace varnel {

// Reads the .mtc file at path, telling the user when it cannot.
bool readMTCFile(const std::string& path, MTCFile& model);

// The model of a file (fromFile) or of the host's current time course, whose
// values stay in the host's table (VertexTable). Never
// fails silently: a model that could not be had is marked NotObtained (and
// carries kMTCNotObtained as its version).
MTCFile obtainMTCFile(const std::string& path, bool fromFile);

}  // namespace varnel

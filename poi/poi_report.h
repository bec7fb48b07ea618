#pragma once
#include <string>

namespace varnel {

// "Print" of patches of interest: the file at path (fromFile) or the host's current one.
bool printPOIHeader(const std::string& path, bool fromFile, bool toFile, bool toLog);

}  // namespace varnel

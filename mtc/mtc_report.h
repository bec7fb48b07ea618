#pragma once
#include <string>

namespace varnel {

// "Print" of a mesh time course: the file at path (fromFile) or the host's current one.
bool printMTCHeader(const std::string& path, bool fromFile, bool toFile, bool toLog);

}  // namespace varnel

#pragma once
#include <string>

namespace varnel {

// "Print" of surface maps: the file at path (fromFile) or the host's current one.
bool printSMPHeader(const std::string& path, bool fromFile, bool toFile, bool toLog);

}  // namespace varnel

#pragma once
#include <string>

namespace varnel {

// GIFTI surface metadata derived from markers in a surface's file name (the
// whole path, case-sensitive): the value of the first marker found, else a default.
std::string anatomicalStructurePrimaryFromName(const std::string& fileName);
std::string anatomicalStructureSecondaryFromName(const std::string& fileName);
std::string geometricTypeFromName(const std::string& fileName);
std::string topologicalTypeFromName(const std::string& fileName);

}  // namespace varnel

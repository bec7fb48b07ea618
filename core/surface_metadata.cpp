#include "core/surface_metadata.h"

namespace varnel {
namespace {

struct SuffixRow {
  const char* suffix;
  const char* value;
};

// Rows are tried in order; a row decides as soon as its suffix occurs anywhere.
template <size_t N>
std::string valueFromName(const std::string& fileName, const SuffixRow (&rows)[N],
                          const char* fallback) {
  for (const SuffixRow& row : rows) {
    if (fileName.find(row.suffix) != std::string::npos) return row.value;
  }
  return fallback;
}

// Byte-wise order of the suffixes, except that "_RHLH" goes before "_RH":
// every name holding "_RHLH" also holds "_RH".
const SuffixRow kPrimaryStructure[] = {
    {"_HEAD", "Head"},
    {"_LH", "CortexLeft"},
    {"_RHLH", "CortexRightAndLeft"},
    {"_RH", "CortexRight"},
};

const SuffixRow kSecondaryStructure[] = {
    {"_GM", "Pial"},
    {"_WM", "GrayWhite"},
};

const SuffixRow kGeometricType[] = {
    {"_FLAT", "Flat"},
    {"_INFL1000", "Inflated"},
    {"_INFL1500", "VeryInflated"},
    {"_INFL500", "Inflated"},
    {"_INFL_", "Inflated"},
    {"_RECO", "Reconstruction"},
    {"_RECOSM", "Reconstruction"},
    {"_SPH", "Sphere"},
    {"_SPHERE", "Sphere"},
};

const SuffixRow kTopologicalType[] = {
    {"_FLAT", "FLAT"},
};

}  // namespace

std::string anatomicalStructurePrimaryFromName(const std::string& fileName) {
  return valueFromName(fileName, kPrimaryStructure, "Unknown");
}

std::string anatomicalStructureSecondaryFromName(const std::string& fileName) {
  return valueFromName(fileName, kSecondaryStructure, "Unknown");
}

std::string geometricTypeFromName(const std::string& fileName) {
  return valueFromName(fileName, kGeometricType, "Unknown");
}

std::string topologicalTypeFromName(const std::string& fileName) {
  return valueFromName(fileName, kTopologicalType, "CLOSED");
}

}  // namespace varnel

#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/vertex_array.h"

namespace varnel {

struct RGBBytes {
  uint8_t red = 0, green = 0, blue = 0;
};

// One statistical map over the vertices of a surface. Fields a file's version
// does not carry, and the lag fields of maps of a type other than 3, hold zero
// or an empty text.
struct SMPMap {
  int32_t MapType = 0;
  int32_t NrOfLags = 0;
  int32_t MinLag = 0;
  int32_t MaxLag = 0;
  int32_t CrossCorrelationOverlay = 0;
  int32_t ClusterSize = 0;
  uint8_t EnableClusterCheck = 0;
  float ThresholdMin = 0.0f;
  float ThresholdMax = 0.0f;
  int32_t ContrastXRCMaps = 0;
  int32_t DF1 = 0;
  int32_t DF2 = 0;
  int32_t Version5Setting = 0;
  int32_t CortexBonferroni = 0;
  RGBBytes CriticalValueColor;
  RGBBytes MaximumValueColor;
  RGBBytes CriticalValueColor2;
  RGBBytes MaximumValueColor2;
  uint8_t UseVMPColor = 0;
  std::string Version5Text;
  float TransparentColorFactor = 0.0f;
  std::string MapName;
  VertexArray<float> Data;  // NrOfVertices values, owned or borrowed from the host
};

// A set of surface maps as the host's SMP format holds it.
struct SMPFile {
  int16_t FileVersion = 0;   // -1 when the model could not be obtained
  bool NotObtained = false;  // the mark callers test: a version is only data
  int32_t NrOfVertices = 0;
  int16_t NrOfMaps = 0;
  std::string SurfaceFileName;
  std::string FileName;
  std::vector<SMPMap> Maps;
};

inline constexpr int16_t kSMPNotObtained = -1;

// The version whose layout the writer produces: every field present.
inline constexpr int16_t kSMPWrittenVersion = 5;

// The longest text the format keeps; longer ones are cut.
inline constexpr size_t kSMPMaxTextLength = 254;

// True when the model has NrOfMaps maps, each with a value for every vertex.
inline bool holdsAllValues(const SMPFile& model) {
  const size_t vertexCount = static_cast<size_t>(std::max(model.NrOfVertices, 0));
  return model.NrOfMaps >= 0 && static_cast<size_t>(model.NrOfMaps) == model.Maps.size() &&
         std::all_of(model.Maps.begin(), model.Maps.end(), [&](const SMPMap& map) {
           return map.Data.size() >= vertexCount &&
                  (vertexCount == 0 || map.Data.data() != nullptr);
         });
}

}  // namespace varnel

#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace varnel {

// A mesh time course: one value per surface vertex and volume.
struct MTCFile {
  int32_t FileVersion = 0;   // -1 when the model could not be obtained
  bool NotObtained = false;  // the mark callers test: a file may store -1 itself
  int32_t NrOfVertices = 0;
  int32_t NrOfVolumes = 0;
  std::string VTCFileName;
  std::string PRTFileName;
  int32_t HRF = 0;
  float TR = 0.0f;  // milliseconds
  float HRFDelta = 0.0f;
  float HRFTau = 0.0f;
  int32_t SegmentSize = 0;
  int32_t SegmentOffset = 0;
  int8_t HeaderFlag = 0;
  // Volume-major: the value of vertex k in volume v is Data[v * NrOfVertices + k].
  std::vector<float> Data;
  // Or, with Data empty, volume v is NrOfVertices values at VolumeViews[v],
  // held by whoever made the model (an import's GIFTI image) for its lifetime.
  std::vector<const float*> VolumeViews;
  // Or, with both empty, vertex k's NrOfVolumes values at VertexTable[k]: the
  // host's vertex-major table, which the model only reads.
  const float* const* VertexTable = nullptr;
  std::string FileName;
};

inline constexpr int32_t kMTCNotObtained = -1;

// The values of volume v where the model holds them volume by volume; null
// past its volumes and for values in the host's VertexTable.
inline const float* mtcVolume(const MTCFile& model, size_t v) {
  if (!model.VolumeViews.empty()) {
    return v < model.VolumeViews.size() ? model.VolumeViews[v] : nullptr;
  }
  const size_t vertices = model.NrOfVertices > 0 ? static_cast<size_t>(model.NrOfVertices) : 0;
  return (v + 1) * vertices <= model.Data.size() ? model.Data.data() + v * vertices : nullptr;
}

}  // namespace varnel

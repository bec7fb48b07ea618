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
  std::string FileName;
};

inline constexpr int32_t kMTCNotObtained = -1;

}  // namespace varnel

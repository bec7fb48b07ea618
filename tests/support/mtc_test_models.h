#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "mtc/mtc_file.h"

namespace varnel {

// A time course whose values count up from 1, volume after volume.
inline MTCFile countingTimeCourse(int32_t vertices, int32_t volumes, const std::string& fileName) {
  MTCFile m;
  m.FileVersion = 1;
  m.NrOfVertices = vertices;
  m.NrOfVolumes = volumes;
  m.VTCFileName = "run.vtc";
  m.PRTFileName = "task.prt";
  m.TR = 2000.0f;
  m.HeaderFlag = 1;
  m.Data.resize(static_cast<size_t>(vertices) * static_cast<size_t>(volumes));
  for (size_t i = 0; i < m.Data.size(); ++i) m.Data[i] = static_cast<float>(i + 1);
  m.FileName = fileName;
  return m;
}

}  // namespace varnel

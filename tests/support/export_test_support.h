#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "host_fixture.h"
#include "srf/srf_file.h"

namespace varnel {

class ExportHostTest : public HostTest {
 protected:
  // Index of the first log line that starts with the text, or -1.
  static int logIndex(const std::string& start) {
    const std::vector<std::string>& lines = ardanis::logLines();
    for (size_t i = 0; i < lines.size(); ++i) {
      if (lines[i].rfind(start, 0) == 0) return static_cast<int>(i);
    }
    return -1;
  }
};

// Four vertices, four triangles wound outward, curvature colour codes.
inline SRFFile tetrahedronSurface(const std::string& fileName) {
  SRFFile s;
  s.Version = 4.0f;
  s.NrOfVertices = 4;
  s.NrOfTriangles = 4;
  s.VertexX.assign({128.0f, 1.0f, 0.0f, 0.0f});
  s.VertexY.assign({64.5f, 0.0f, 1.0f, 0.0f});
  s.VertexZ.assign({-3.25f, 0.0f, 0.0f, 1.0f});
  s.NormalX.assign({0, 1, 0, 0});
  s.NormalY.assign({0, 0, 1, 0});
  s.NormalZ.assign({0, 0, 0, 1});
  s.ConvexColor = {0.332f, 0.733f, 0.98f, 1.0f};
  s.ConcaveColor = {0.1f, 0.24f, 0.32f, 0.5f};
  s.VertexColors.assign({0, 1, 1, 0});
  for (int v = 0; v < 4; ++v) s.Neighbors.append(nullptr, 0);
  s.Triangles = {2, 0, 1, 0, 1, 3, 0, 3, 2, 1, 2, 3};
  s.FileName = fileName;
  return s;
}

}  // namespace varnel

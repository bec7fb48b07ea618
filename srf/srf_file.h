#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/vertex_array.h"

namespace varnel {

// Vertex colour codes: below kDirectColorBase a curvature index (0 convex,
// 1 concave), from it on kDirectColorBase + R*65536 + G*256 + B.
inline constexpr int32_t kDirectColorBase = 0x3F000000;

// Neighbour lists of all vertices in one flat array: the list of vertex v is
// indices[offsets[v] .. offsets[v+1]).
struct NeighborLists {
  std::vector<size_t> offsets{0};
  std::vector<int32_t> indices;

  size_t vertexCount() const { return offsets.size() - 1; }
  size_t count(size_t v) const { return offsets[v + 1] - offsets[v]; }
  const int32_t* list(size_t v) const { return indices.data() + offsets[v]; }
  void append(const int32_t* list, size_t count) {
    indices.insert(indices.end(), list, list + count);
    offsets.push_back(indices.size());
  }
};

struct RGBAColor {
  float red = 0, green = 0, blue = 0, alpha = 0;
};

// A surface mesh as the host's SRF format holds it.
struct SRFFile {
  float Version = 0.0f;      // -1.0 when the model could not be obtained
  bool NotObtained = false;  // the mark callers test: a version is only data
  int32_t Reserved = 0;
  int32_t NrOfVertices = 0;
  int32_t NrOfTriangles = 0;
  float MeshCenterX = 0, MeshCenterY = 0, MeshCenterZ = 0;
  VertexArray<float> VertexX, VertexY, VertexZ;
  VertexArray<float> NormalX, NormalY, NormalZ;
  RGBAColor ConvexColor;
  RGBAColor ConcaveColor;
  VertexArray<int32_t> VertexColors;
  NeighborLists Neighbors;
  std::vector<int32_t> Triangles;  // three indices per triangle
  int32_t NrOfStripElements = 0;
  std::vector<int32_t> StripElements;
  std::string FileName;
};

inline constexpr float kSRFNotObtained = -1.0f;

}  // namespace varnel

#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace varnel {

struct VertexNormals {
  std::vector<float> x, y, z;
};

// Per-vertex normals: the sum of the unit normals of the triangles over every
// corner naming the vertex, made unit length; all in 32-bit floats. A
// triangle of zero area adds nothing and a zero sum stays a zero normal.
// `coordinates` holds x, y, z per vertex; every triangle index must be valid.
VertexNormals computeVertexNormals(const std::vector<float>& coordinates,
                                   const std::vector<int32_t>& triangles);

}  // namespace varnel

/*
 * Computes vertex normals in two passes: the first adds each triangle's unit normal to the sums of
 * its corners, the second scales the sums to unit length.
 */
#include "srf/vertex_normals.h"

#include <cmath>

namespace varnel {
namespace {

struct Vec3 {
  float x, y, z;
};

// Unit length, or zero where there is no direction (a NaN length included).
Vec3 unitOrZero(Vec3 v) {
  const float length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
  // Comparisons with NaN are false, so the negated test catches it where length <= 0 would not.
  if (!(length > 0.0f)) return {0.0f, 0.0f, 0.0f};
  return {v.x / length, v.y / length, v.z / length};
}

}  // namespace

VertexNormals computeVertexNormals(const std::vector<float>& coordinates,
                                   const std::vector<int32_t>& triangles) {
  const size_t vertexCount = coordinates.size() / 3;
  std::vector<Vec3> sums(vertexCount, Vec3{0.0f, 0.0f, 0.0f});
  auto at = [&](int32_t v) {
    const size_t i = 3 * static_cast<size_t>(v);
    return Vec3{coordinates[i], coordinates[i + 1], coordinates[i + 2]};
  };
  // Adding to t avoids size() - 2, which would wrap round for an empty list.
  for (size_t t = 0; t + 2 < triangles.size(); t += 3) {
    const Vec3 p0 = at(triangles[t]), p1 = at(triangles[t + 1]), p2 = at(triangles[t + 2]);
    const Vec3 d{p1.x - p0.x, p1.y - p0.y, p1.z - p0.z};
    const Vec3 e{p2.x - p1.x, p2.y - p1.y, p2.z - p1.z};
    // Corners (0,0,0), (1,0,0), (0,1,0) give d = (1,0,0), e = (-1,1,0) and n = (0,0,1), so
    // counter-clockwise triangles face the viewer.
    const Vec3 n =
        unitOrZero({d.y * e.z - d.z * e.y, d.z * e.x - d.x * e.z, d.x * e.y - d.y * e.x});
    for (size_t corner = t; corner < t + 3; ++corner) {
      Vec3& sum = sums[static_cast<size_t>(triangles[corner])];
      sum.x += n.x;
      sum.y += n.y;
      sum.z += n.z;
    }
  }
  VertexNormals normals;
  normals.x.resize(vertexCount);
  normals.y.resize(vertexCount);
  normals.z.resize(vertexCount);
  for (size_t v = 0; v < vertexCount; ++v) {
    const Vec3 n = unitOrZero(sums[v]);
    normals.x[v] = n.x;
    normals.y[v] = n.y;
    normals.z[v] = n.z;
  }
  return normals;
}

}  // namespace varnel

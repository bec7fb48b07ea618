/*
 * Checks computeVertexNormals, which takes a flat x, y, z coordinate list and a flat list of
 * vertex indices, three per triangle, and returns separate x, y and z arrays with one entry per
 * vertex. Small hand-made meshes pin the results for winding, for a vertex shared by two triangles
 * and for vertices without a direction. An icosphere then checks length and outward direction on a
 * larger mesh.
 */
#include "srf/vertex_normals.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/support/icosphere.h"

namespace varnel {
namespace {

TEST(VertexNormals, CounterClockwiseTriangleFacesTheViewer) {
  const VertexNormals n = computeVertexNormals({0, 0, 0, 1, 0, 0, 0, 1, 0}, {0, 1, 2});
  for (size_t v = 0; v < 3; ++v) {
    EXPECT_EQ(n.x[v], 0.0f);
    EXPECT_EQ(n.y[v], 0.0f);
    EXPECT_EQ(n.z[v], 1.0f);
  }
}

TEST(VertexNormals, UnweightedSumOfUnitTriangleNormalsOverCorners) {
  // A big triangle facing +z and a small one facing +x share vertex 0: no area weighting.
  const VertexNormals n =
      computeVertexNormals({0, 0, 0, 100, 0, 0, 0, 100, 0, 0, 1, 0, 0, 0, 1}, {0, 1, 2, 0, 3, 4});
  // The unit normals (0, 0, 1) and (1, 0, 0) add up to (1, 0, 1), of length sqrt(2), so x and z
  // both become about 0.7071. Weighting by area, 10000 to 1 here, would leave x near 0.0001.
  const float half = 1.0f / std::sqrt(2.0f);
  EXPECT_FLOAT_EQ(n.x[0], half);
  EXPECT_FLOAT_EQ(n.y[0], 0.0f);
  EXPECT_FLOAT_EQ(n.z[0], half);
}

TEST(VertexNormals, NoDirectionGivesAZeroNormalNotNaN) {
  const struct {
    const char* name;
    std::vector<float> coordinates;
    std::vector<int32_t> triangles;
  } cases[] = {
      {"collinear", {0, 0, 0, 1, 0, 0, 2, 0, 0}, {0, 1, 2}},
      {"vertex named twice", {0, 0, 0, 1, 0, 0, 0, 1, 0}, {0, 0, 1}},
      {"opposite triangles cancel", {0, 0, 0, 1, 0, 0, 0, 1, 0}, {0, 1, 2, 0, 2, 1}},
      {"vertex in no triangle", {0, 0, 0, 1, 0, 0, 0, 1, 0, 5, 5, 5}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const VertexNormals n = computeVertexNormals(c.coordinates, c.triangles);
    for (size_t v = 0; v < n.x.size(); ++v) {
      // NaN compares unequal to everything, so these checks catch it as well as a nonzero
      // component.
      EXPECT_EQ(n.x[v], 0.0f);
      EXPECT_EQ(n.y[v], 0.0f);
      EXPECT_EQ(n.z[v], 0.0f);
    }
  }
}

TEST(VertexNormals, PointOutwardWithUnitLengthOnASphere) {
  const SRFFile sphere = varnel::icosphere(3);
  std::vector<float> coordinates;
  for (size_t v = 0; v < sphere.VertexX.size(); ++v) {
    coordinates.insert(coordinates.end(),
                       {sphere.VertexX[v], sphere.VertexY[v], sphere.VertexZ[v]});
  }
  const VertexNormals n = computeVertexNormals(coordinates, sphere.Triangles);
  for (size_t v = 0; v < n.x.size(); ++v) {
    EXPECT_NEAR(std::sqrt(n.x[v] * n.x[v] + n.y[v] * n.y[v] + n.z[v] * n.z[v]), 1.0f, 1e-6f);
    // The sphere's own unit radius vector: the normals point along it.
    EXPECT_GT(n.x[v] * sphere.NormalX[v] + n.y[v] * sphere.NormalY[v] + n.z[v] * sphere.NormalZ[v],
              0.99f);
  }
}

}  // namespace
}  // namespace varnel

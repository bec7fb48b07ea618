/*
 * Builds one small closed surface in memory, the same on each call.
 */
#pragma once
#include <string>

#include "srf/srf_codec.h"
#include "srf/srf_file.h"

namespace varnel {

// A tetrahedron with every field of the format set to something telling.
inline SRFFile tetrahedronModel() {
  SRFFile m;
  m.Version = 4.0f;
  m.Reserved = 7;
  m.NrOfVertices = 4;
  m.NrOfTriangles = 4;
  m.MeshCenterX = 0.25f;
  m.MeshCenterY = 0.5f;
  m.MeshCenterZ = -0.75f;
  m.VertexX.assign({0, 1, 0, 0});
  m.VertexY.assign({0, 0, 1, 0});
  m.VertexZ.assign({0, 0, 0, 1});
  m.NormalX.assign({-1, 1, 0, 0});
  m.NormalY.assign({-1, 0, 1, 0});
  m.NormalZ.assign({-1, 0, 0, 1});
  m.ConvexColor = {0.1f, 0.2f, 0.3f, 0.4f};
  m.ConcaveColor = {0.5f, 0.6f, 0.7f, 0.8f};
  // Two entries are small numbers and two start from kDirectColorBase, so both ranges occur.
  m.VertexColors.assign({0, 1, kDirectColorBase + 0xFF0000, kDirectColorBase});
  // Ring k names the three vertices other than k.
  const int32_t rings[4][3] = {{1, 2, 3}, {2, 0, 3}, {0, 1, 3}, {0, 2, 1}};
  for (const auto& ring : rings) m.Neighbors.append(ring, 3);
  // Three indices per triangle; each edge occurs in two triangles, once in each direction.
  m.Triangles = {0, 1, 2, 0, 2, 3, 0, 3, 1, 1, 3, 2};
  m.NrOfStripElements = 2;
  m.StripElements = {3, 1};
  return m;
}

}  // namespace varnel

/*
 * Checks the ordered neighbour list that neighborRings builds for each vertex from the triangles'
 * corner pairs. Small closed meshes have their rings written out or checked edge by edge, while
 * open, non-manifold and random meshes are compared with literalWalk, a slow reference that
 * follows the same rule by plain scanning. The order of the triangles matters throughout, because
 * a walk starts at the first pair of its vertex. A last case with two very large hubs compares
 * against a formula instead.
 */
#include "srf/neighbor_rings.h"

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <vector>

#include "tests/support/icosphere.h"

namespace varnel {
namespace {

using Lists = std::vector<std::vector<int32_t>>;

// Copies the flat storage, where list(v) points at count(v) entries, into nested vectors that can
// be compared and printed.
Lists asLists(const NeighborLists& lists) {
  Lists result;
  for (size_t v = 0; v < lists.vertexCount(); ++v) {
    result.emplace_back(lists.list(v), lists.list(v) + lists.count(v));
  }
  return result;
}

// The walk as written: a plain scan over the unused pairs for every entry.
Lists literalWalk(size_t vertexCount, const std::vector<int32_t>& triangles) {
  std::vector<std::vector<std::pair<int32_t, int32_t>>> pairs(vertexCount);
  for (size_t t = 0; t < triangles.size(); t += 3) {
    // Each corner stores the other two in winding order, so triangle (0, 1, 2) gives vertex 1 the
    // pair (2, 0). A vertex's pairs stand in triangle order.
    const int32_t a = triangles[t], b = triangles[t + 1], c = triangles[t + 2];
    pairs[a].push_back({b, c});
    pairs[b].push_back({c, a});
    pairs[c].push_back({a, b});
  }
  Lists result(vertexCount);
  for (size_t v = 0; v < vertexCount; ++v) {
    const auto& p = pairs[v];
    std::vector<int32_t>& list = result[v];
    if (p.empty()) continue;
    list.push_back(p[0].first);
    // A list gets as many entries as the vertex has pairs, so a lone triangle (0, 1, 2) lists only
    // 1 for vertex 0 and leaves out 2.
    if (p.size() == 1) continue;
    list.push_back(p[0].second);
    std::vector<bool> used(p.size(), false);
    used[0] = true;
    int32_t current = list[1];
    // In a closed ring the last pair is never needed: (1, 2), (2, 3), (3, 1) give 1, 2 from the
    // first pair and 3 from the second, which already makes three entries.
    while (list.size() < p.size()) {
      bool found = false;
      for (size_t i = 0; i < p.size() && !found; ++i) {
        if (used[i]) continue;
        // Either end may match, so the walk also passes between triangles of opposite winding.
        if (p[i].first == current || p[i].second == current) {
          current = p[i].first == current ? p[i].second : p[i].first;
          used[i] = true;
          found = true;
        }
      }
      // A stuck walk restarts at the first unused pair without marking it, so the next round can
      // go on to its second vertex. Pairs (3, 4), (1, 2), (2, 3) give 3, 4, then 1. An unused pair
      // is sure to exist, since fewer pairs are used than entries listed.
      if (!found) {
        size_t i = 0;
        while (used[i]) ++i;
        current = p[i].first;
      }
      list.push_back(current);
    }
  }
  return result;
}

const std::vector<int32_t> kTetrahedron = {0, 1, 2, 0, 2, 3, 0, 3, 1, 1, 3, 2};

TEST(NeighborRings, TetrahedronListsEachVertexInWindingOrder) {
  EXPECT_EQ(asLists(neighborRings(4, kTetrahedron)),
            (Lists{{1, 2, 3}, {2, 0, 3}, {0, 1, 3}, {0, 2, 1}}));
}

TEST(NeighborRings, ReversedTetrahedronWalksTheOtherWay) {
  const std::vector<int32_t> reversed = {2, 1, 0, 3, 2, 0, 1, 3, 0, 2, 3, 1};
  const Lists lists = asLists(neighborRings(4, reversed));
  // Vertex 0 now has the pairs (2, 1), (3, 2), (1, 3): from 1 only the third leads on, to 3.
  EXPECT_EQ(lists[0], (std::vector<int32_t>{2, 1, 3}));
  EXPECT_EQ(lists, literalWalk(4, reversed));
}

TEST(NeighborRings, IcosphereRingsAreClosedCyclesOfNeighbours) {
  const SRFFile sphere = varnel::icosphere(3);
  const size_t n = static_cast<size_t>(sphere.NrOfVertices);
  const NeighborLists lists = neighborRings(n, sphere.Triangles);
  // Every edge (a, b) of a triangle, in its winding direction.
  std::set<std::pair<int32_t, int32_t>> edges;
  for (size_t t = 0; t < sphere.Triangles.size(); t += 3) {
    for (int k = 0; k < 3; ++k) {
      edges.insert({sphere.Triangles[t + k], sphere.Triangles[t + (k + 1) % 3]});
    }
  }
  for (size_t v = 0; v < n; ++v) {
    const size_t k = lists.count(v);
    // An icosphere has twelve vertices with 5 neighbours; the others have 6.
    ASSERT_TRUE(k == 5 || k == 6) << v;
    std::set<int32_t> distinct(lists.list(v), lists.list(v) + k);
    EXPECT_EQ(distinct.size(), k) << v;
    for (size_t i = 0; i < k; ++i) {
      // Consecutive ring entries and v form a triangle wound the same way.
      const int32_t a = lists.list(v)[i], b = lists.list(v)[(i + 1) % k];
      EXPECT_TRUE(edges.count({a, b}) && edges.count({static_cast<int32_t>(v), a})) << v;
    }
  }
}

TEST(NeighborRings, MatchTheLiteralWalkOnOpenAndNonManifoldMeshes) {
  // In the second mesh vertex 0 starts at pair (2, 3) and fills its three entries with 2, 3, 4, so
  // neighbour 1 is not listed. In the mesh naming a vertex twice, vertex 0 is its own neighbour
  // and gets 0, 1, 0.
  const struct {
    const char* name;
    size_t vertexCount;
    std::vector<int32_t> triangles;
  } meshes[] = {
      {"boundary fan", 5, {0, 1, 2, 0, 2, 3, 0, 3, 4}},
      {"fan whose first triangle lies inside", 5, {0, 2, 3, 0, 3, 4, 0, 1, 2}},
      {"walk stuck at once", 5, {0, 3, 4, 0, 1, 2, 0, 2, 3}},
      {"vertex named twice", 3, {0, 0, 1, 0, 1, 2}},
      {"single triangle", 3, {0, 1, 2}},
      {"two triangles on one edge, opposite windings", 4, {0, 1, 2, 0, 1, 3}},
      {"isolated vertex", 4, {0, 1, 2}},
  };
  for (const auto& mesh : meshes) {
    SCOPED_TRACE(mesh.name);
    const Lists lists = asLists(neighborRings(mesh.vertexCount, mesh.triangles));
    EXPECT_EQ(lists, literalWalk(mesh.vertexCount, mesh.triangles));
    // The list keeps the corner count, and every entry is a neighbour.
    const CornerPairs corners = cornerPairs(mesh.vertexCount, mesh.triangles);
    for (size_t v = 0; v < mesh.vertexCount; ++v) {
      EXPECT_EQ(lists[v].size(), corners.offsets[v + 1] - corners.offsets[v]);
      for (int32_t w : lists[v]) {
        bool neighbour = false;
        for (size_t p = corners.offsets[v]; p < corners.offsets[v + 1]; ++p) {
          neighbour = neighbour || corners.pairs[p].first == w || corners.pairs[p].second == w;
        }
        EXPECT_TRUE(neighbour) << v << " lists " << w;
      }
    }
  }
}

TEST(NeighborRings, MatchTheLiteralWalkOnRandomTriangleSoups) {
  std::mt19937 random(7);
  for (int round = 0; round < 50; ++round) {
    const int32_t n = 3 + static_cast<int32_t>(random() % 8);
    std::uniform_int_distribution<int32_t> vertex(0, n - 1);
    // 1 to 30 triangles over 3 to 10 vertices, with repeated corners and repeated triangles
    // allowed. The fixed seed makes a failing round repeatable.
    std::vector<int32_t> triangles(3 * (1 + random() % 30));
    for (int32_t& index : triangles) index = vertex(random);
    ASSERT_EQ(asLists(neighborRings(static_cast<size_t>(n), triangles)),
              literalWalk(static_cast<size_t>(n), triangles))
        << "round " << round;
  }
}

TEST(NeighborRings, HubOfFiftyThousandTrianglesKeepsCornerPairsPerVertex) {
  // A cone: vertex 0 shared by every triangle of a closed fan.
  const int32_t rim = 50000;
  std::vector<int32_t> triangles;
  // Each step adds one triangle at hub 0 and one at hub rim + 1, with the rim edge reversed
  // between them. The modulo joins the last rim vertex back to vertex 1.
  for (int32_t i = 0; i < rim; ++i) {
    triangles.insert(triangles.end(),
                     {0, 1 + i, 1 + (i + 1) % rim, 1 + (i + 1) % rim, 1 + i, rim + 1});
  }
  const size_t n = static_cast<size_t>(rim) + 2;
  const CornerPairs corners = cornerPairs(n, triangles);
  EXPECT_EQ(corners.pairs.size(), triangles.size());
  EXPECT_EQ(corners.offsets[1] - corners.offsets[0], static_cast<size_t>(rim));

  const NeighborLists lists = neighborRings(n, triangles);
  ASSERT_EQ(lists.count(0), static_cast<size_t>(rim));
  for (int32_t i = 0; i < rim; ++i) ASSERT_EQ(lists.list(0)[i], 1 + i);
  ASSERT_EQ(lists.count(rim + 1), static_cast<size_t>(rim));
  // The second hub's first pair is (2, 1), so its ring runs downwards: 2, 1, 50000, 49999 and so
  // on. For i = 2 the formula gives 1 + 49999 % 50000 = 50000.
  for (int32_t i = 0; i < rim; ++i) ASSERT_EQ(lists.list(rim + 1)[i], 1 + (rim + 1 - i) % rim);
}

}  // namespace
}  // namespace varnel

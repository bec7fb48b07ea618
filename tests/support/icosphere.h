/*
 * Builds a sphere model from an icosahedron by splitting each triangle into four per level and
 * pushing the new edge midpoints out to the unit sphere. The points stay at unit length until the
 * mesh is finished, so they serve as normals before being scaled to the radius.
 */
#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "srf/srf_file.h"

namespace varnel {

// An icosphere of the given order: 10*4^order + 2 vertices, 20*4^order
// triangles, wound counter-clockwise seen from outside.
inline varnel::SRFFile icosphere(int order, float radius = 100.0f) {
  std::vector<float> x, y, z;
  // Puts the point at distance 1 from the origin and returns its index.
  auto add = [&](double a, double b, double c) {
    const double n = std::sqrt(a * a + b * b + c * c);
    x.push_back(static_cast<float>(a / n));
    y.push_back(static_cast<float>(b / n));
    z.push_back(static_cast<float>(c / n));
    return static_cast<int32_t>(x.size() - 1);
  };
  // The golden ratio: with it the twelve corners below form a regular icosahedron.
  const double t = (1.0 + std::sqrt(5.0)) / 2.0;
  const double base[12][3] = {{-1, t, 0}, {1, t, 0}, {-1, -t, 0}, {1, -t, 0},
                              {0, -1, t}, {0, 1, t}, {0, -1, -t}, {0, 1, -t},
                              {t, 0, -1}, {t, 0, 1}, {-t, 0, -1}, {-t, 0, 1}};
  for (const auto& v : base) add(v[0], v[1], v[2]);
  std::vector<int32_t> tri = {0, 11, 5,  0, 5,  1, 0, 1, 7, 0, 7,  10, 0, 10, 11, 1, 5, 9, 5, 11,
                              4, 11, 10, 2, 10, 7, 6, 7, 1, 8, 3,  9,  4, 3,  4,  2, 3, 2, 6, 3,
                              6, 8,  3,  8, 9,  4, 9, 5, 2, 4, 11, 6,  2, 10, 8,  6, 7, 9, 8, 1};
  for (int level = 0; level < order; ++level) {
    // Two triangles share each edge and must share its midpoint too. Order 1 thus adds 30 vertices
    // to the 12, giving 42; without the map it would add 60.
    std::map<std::pair<int32_t, int32_t>, int32_t> middle;
    auto mid = [&](int32_t a, int32_t b) {
      // Sorting makes edge 5-2 and edge 2-5 the same key.
      const auto key = std::minmax(a, b);
      auto it = middle.find(key);
      if (it != middle.end()) return it->second;
      // The sum needs no halving, because add rescales it to unit length anyway.
      const int32_t m = add(double(x[a]) + x[b], double(y[a]) + y[b], double(z[a]) + z[b]);
      middle.emplace(key, m);
      return m;
    };
    std::vector<int32_t> finer;
    finer.reserve(tri.size() * 4);
    for (size_t i = 0; i < tri.size(); i += 3) {
      const int32_t a = tri[i], b = tri[i + 1], c = tri[i + 2];
      const int32_t ab = mid(a, b), bc = mid(b, c), ca = mid(c, a);
      // Three corner triangles and the middle one, each wound like the parent.
      for (int32_t v : {a, ab, ca, b, bc, ab, c, ca, bc, ab, bc, ca}) finer.push_back(v);
    }
    tri = std::move(finer);
  }
  varnel::SRFFile s;
  s.Version = 4.0f;
  s.NrOfVertices = static_cast<int32_t>(x.size());
  s.NrOfTriangles = static_cast<int32_t>(tri.size() / 3);
  std::vector<int32_t> colors(x.size());
  for (size_t i = 0; i < x.size(); ++i) colors[i] = z[i] >= 0 ? 0 : 1;
  // Copied before the loop below scales x, y and z.
  s.NormalX.assign(x);
  s.NormalY.assign(y);
  s.NormalZ.assign(z);
  for (auto* v : {&x, &y, &z})
    for (float& c : *v) c *= radius;
  s.VertexX.assign(std::move(x));
  s.VertexY.assign(std::move(y));
  s.VertexZ.assign(std::move(z));
  s.VertexColors.assign(std::move(colors));
  s.ConvexColor = {0.332f, 0.733f, 0.98f, 1.0f};
  s.ConcaveColor = {0.1f, 0.24f, 0.32f, 1.0f};
  s.Triangles = std::move(tri);
  return s;
}

}  // namespace varnel

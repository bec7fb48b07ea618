#include "srf/neighbor_rings.h"

#include <algorithm>
#include <utility>

namespace varnel {
namespace {

// Finds, for one vertex, the first unused pair that holds a given vertex.
// Each pair is listed under both of its vertices, sorted by vertex and pair
// order; a cursor per vertex skips used pairs for good, so all searches of
// one walk together cost the sort plus one pass.
class PairSearch {
 public:
  void reset(const CornerPairs::Pair* pairs, size_t count) {
    occurrences_.clear();
    for (size_t i = 1; i < count; ++i) {  // pair 0 starts the walk
      occurrences_.emplace_back(pairs[i].first, i);
      if (pairs[i].second != pairs[i].first) occurrences_.emplace_back(pairs[i].second, i);
    }
    std::sort(occurrences_.begin(), occurrences_.end());
    cursors_.resize(occurrences_.size());
    for (size_t i = 0; i < cursors_.size(); ++i) cursors_[i] = i;
    used_.assign(count, 0);
    used_[0] = 1;
    firstUnused_ = 1;
  }

  // The pair to follow from `current`, marked used; false when none is left.
  bool take(int32_t current, size_t& pair) {
    const auto begin = std::lower_bound(occurrences_.begin(), occurrences_.end(),
                                        std::pair<int32_t, size_t>(current, 0));
    if (begin == occurrences_.end() || begin->first != current) return false;
    size_t& cursor = cursors_[static_cast<size_t>(begin - occurrences_.begin())];
    while (cursor < occurrences_.size() && occurrences_[cursor].first == current &&
           used_[occurrences_[cursor].second] != 0) {
      ++cursor;
    }
    if (cursor == occurrences_.size() || occurrences_[cursor].first != current) return false;
    pair = occurrences_[cursor].second;
    used_[pair] = 1;
    return true;
  }

  // The first pair not yet used; one is always left while the list has room.
  size_t firstUnused() {
    while (used_[firstUnused_] != 0) ++firstUnused_;
    return firstUnused_;
  }

 private:
  std::vector<std::pair<int32_t, size_t>> occurrences_;
  std::vector<size_t> cursors_;
  std::vector<char> used_;
  size_t firstUnused_ = 1;
};

// Vertices between the one walked and the one whose triangles are asked for.
constexpr size_t kTrianglesAhead = 16;

inline void prefetch(const void* at) {
#if defined(__GNUC__)
  __builtin_prefetch(at);
#else
  (void)at;
#endif
}

// The same walk for the few pairs of a usual vertex: a scan of them all is
// quicker there than sorting them.
constexpr size_t kFewPairs = 16;

void walkFewPairs(const CornerPairs::Pair* pairs, size_t count, int32_t* list) {
  bool used[kFewPairs] = {true};
  int32_t current = list[1];
  for (size_t entry = 2; entry < count; ++entry) {
    size_t found = 0;
    for (size_t i = 1; i < count && found == 0; ++i) {
      if (!used[i] && (pairs[i].first == current || pairs[i].second == current)) found = i;
    }
    if (found != 0) {
      used[found] = true;
      current = pairs[found].first == current ? pairs[found].second : pairs[found].first;
    } else {
      // Stuck: go on from the first unused pair, left unused so it is followed next.
      size_t first = 1;
      while (used[first]) ++first;
      current = pairs[first].first;
    }
    list[entry] = current;
  }
}

// Each vertex's corners in triangle order, by the triangle each lies in: the
// triangles of vertex v are indices[offsets[v] .. offsets[v+1]). The lists
// of the rings take this room, so the import holds no pair of every corner.
void cornerTriangles(size_t vertexCount, const std::vector<int32_t>& triangles,
                     std::vector<size_t>& offsets, std::vector<int32_t>& indices) {
  const size_t corners = triangles.size() / 3 * 3;
  // Counts shifted by two so that the prefix sums leave each vertex's start at v + 1.
  offsets.assign(vertexCount + 2, 0);
  for (size_t i = 0; i < corners; ++i) ++offsets[static_cast<size_t>(triangles[i]) + 2];
  for (size_t v = 1; v <= vertexCount; ++v) offsets[v + 1] += offsets[v];
  indices.resize(corners);
  // offsets[v + 1] serves as v's fill cursor and ends up where v's corners end.
  for (size_t i = 0; i < corners; ++i) {
    indices[offsets[static_cast<size_t>(triangles[i]) + 1]++] = static_cast<int32_t>(i / 3);
  }
  offsets.pop_back();
}

// The pairs of vertex v from the triangles of its corners. A triangle that
// names v more than once comes once for each of those corners, one after
// the other, and gives the pair of each in turn.
void pairsOfVertex(int32_t v, const int32_t* trianglesOfCorners, size_t count,
                   const std::vector<int32_t>& triangles, CornerPairs::Pair* pairs) {
  static constexpr int kAfter[3] = {1, 2, 0}, kAfterNext[3] = {2, 0, 1};
  int k = 0;
  for (size_t i = 0; i < count; ++i) {
    const int32_t* corner = triangles.data() + 3 * static_cast<size_t>(trianglesOfCorners[i]);
    if (i > 0 && trianglesOfCorners[i - 1] == trianglesOfCorners[i]) {
      ++k;
      while (corner[k] != v) ++k;
    } else {
      // The first corner that is v, without a branch to mispredict.
      k = static_cast<int>(corner[0] != v) * (1 + static_cast<int>(corner[1] != v));
    }
    pairs[i] = {corner[kAfter[k]], corner[kAfterNext[k]]};
  }
}

}  // namespace

CornerPairs cornerPairs(size_t vertexCount, const std::vector<int32_t>& triangles) {
  CornerPairs corners;
  std::vector<int32_t> cornerTris;
  cornerTriangles(vertexCount, triangles, corners.offsets, cornerTris);
  corners.pairs.resize(cornerTris.size());
  for (size_t v = 0; v < vertexCount; ++v) {
    const size_t begin = corners.offsets[v];
    pairsOfVertex(static_cast<int32_t>(v), cornerTris.data() + begin,
                  corners.offsets[v + 1] - begin, triangles, corners.pairs.data() + begin);
  }
  return corners;
}

NeighborLists neighborRings(size_t vertexCount, const std::vector<int32_t>& triangles) {
  NeighborLists lists;
  cornerTriangles(vertexCount, triangles, lists.offsets, lists.indices);
  CornerPairs::Pair few[kFewPairs];
  std::vector<CornerPairs::Pair> many;  // for the vertices of more corners
  PairSearch search;
  for (size_t v = 0; v < vertexCount; ++v) {
    const size_t begin = lists.offsets[v];
    const size_t count = lists.offsets[v + 1] - begin;
    int32_t* list = lists.indices.data() + begin;
    // The triangles of a vertex lie anywhere in the array: asking for those of a vertex a
    // little ahead while this one is walked keeps the walk from waiting on memory.
    if (v + kTrianglesAhead < vertexCount) {
      const size_t ahead = v + kTrianglesAhead;
      for (size_t i = lists.offsets[ahead]; i < lists.offsets[ahead + 1]; ++i) {
        prefetch(triangles.data() + 3 * static_cast<size_t>(lists.indices[i]));
      }
    }
    if (count == 0) continue;
    // The vertex's pairs are taken out of its list's room before the ring fills it.
    if (count > kFewPairs) many.resize(count);
    CornerPairs::Pair* pairs = count > kFewPairs ? many.data() : few;
    pairsOfVertex(static_cast<int32_t>(v), list, count, triangles, pairs);
    list[0] = pairs[0].first;
    if (count == 1) continue;
    list[1] = pairs[0].second;
    if (count == 2) continue;
    if (count <= kFewPairs) {
      walkFewPairs(pairs, count, list);
      continue;
    }
    search.reset(pairs, count);
    int32_t current = list[1];
    for (size_t entry = 2; entry < count; ++entry) {
      size_t pair = 0;
      if (search.take(current, pair)) {
        current = pairs[pair].first == current ? pairs[pair].second : pairs[pair].first;
      } else {
        // Stuck: go on from the first unused pair, left unused so it is followed next.
        current = pairs[search.firstUnused()].first;
      }
      list[entry] = current;
    }
  }
  return lists;
}

}  // namespace varnel

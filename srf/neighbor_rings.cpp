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

}  // namespace

CornerPairs cornerPairs(size_t vertexCount, const std::vector<int32_t>& triangles) {
  CornerPairs corners;
  // Counts shifted by two so that the prefix sums leave each vertex's start at v + 1.
  corners.offsets.assign(vertexCount + 2, 0);
  for (int32_t v : triangles) ++corners.offsets[static_cast<size_t>(v) + 2];
  for (size_t v = 1; v <= vertexCount; ++v) corners.offsets[v + 1] += corners.offsets[v];
  corners.pairs.resize(triangles.size());
  // offsets[v + 1] serves as v's fill cursor and ends up where v's pairs end.
  std::vector<size_t>& next = corners.offsets;
  for (size_t t = 0; t + 2 < triangles.size(); t += 3) {
    const int32_t a = triangles[t], b = triangles[t + 1], c = triangles[t + 2];
    corners.pairs[next[static_cast<size_t>(a) + 1]++] = {b, c};
    corners.pairs[next[static_cast<size_t>(b) + 1]++] = {c, a};
    corners.pairs[next[static_cast<size_t>(c) + 1]++] = {a, b};
  }
  corners.offsets.pop_back();
  return corners;
}

NeighborLists neighborRings(size_t vertexCount, const std::vector<int32_t>& triangles) {
  CornerPairs corners = cornerPairs(vertexCount, triangles);
  NeighborLists lists;
  lists.indices.resize(corners.pairs.size());
  PairSearch search;
  for (size_t v = 0; v < vertexCount; ++v) {
    const size_t begin = corners.offsets[v];
    const size_t count = corners.offsets[v + 1] - begin;
    const CornerPairs::Pair* pairs = corners.pairs.data() + begin;
    int32_t* list = lists.indices.data() + begin;
    if (count == 0) continue;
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
  lists.offsets = std::move(corners.offsets);
  return lists;
}

}  // namespace varnel

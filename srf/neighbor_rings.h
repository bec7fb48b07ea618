#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <utility>
#include <vector>

#include "srf/srf_file.h"

namespace varnel {

// For every vertex, the pairs of vertices its triangles contribute, in
// triangle order: (a, b, c) gives (b, c) to a, (c, a) to b and (a, b) to c.
// The pairs of vertex v are pairs[offsets[v] .. offsets[v+1]); each vertex has
// exactly as many as its corner count.
struct CornerPairs {
  struct Pair {
    int32_t first, second;
  };
  // Every pair is written once the list is made: its room is not cleared first.
  template <class T>
  struct Uncleared : std::allocator<T> {
    template <class U>
    struct rebind {
      using other = Uncleared<U>;
    };
    template <class U>
    void construct(U* at) noexcept {
      ::new (static_cast<void*>(at)) U;
    }
    template <class U, class... Args>
    void construct(U* at, Args&&... args) {
      ::new (static_cast<void*>(at)) U(std::forward<Args>(args)...);
    }
  };
  std::vector<size_t> offsets;
  std::vector<Pair, Uncleared<Pair>> pairs;
};

// Every triangle index must lie in 0 to vertexCount-1.
CornerPairs cornerPairs(size_t vertexCount, const std::vector<int32_t>& triangles);

// The neighbour list of every vertex, as long as its corner count: the two
// vertices of its first pair, then, again and again, the other vertex of the
// first unused pair holding the current one. On a closed, consistently wound
// surface that is the ring of neighbours in winding order. Where the walk
// finds no pair (boundaries, non-manifold vertices) it goes on from the
// first vertex of the first unused pair, so every entry is a neighbour.
NeighborLists neighborRings(size_t vertexCount, const std::vector<int32_t>& triangles);

}  // namespace varnel

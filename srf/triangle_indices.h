#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <type_traits>

namespace varnel {

// True when the value names one of vertexCount vertices (0 to vertexCount-1).
// Peers refuse a mesh with any other index, so every way in checks it.
template <class T>
constexpr bool isVertexIndex(T value, int32_t vertexCount) {
  static_assert(std::is_integral_v<T>, "vertex indices are integers");
  if (vertexCount <= 0) return false;
  if constexpr (std::is_signed_v<T>) {
    if (value < 0) return false;
  }
  return static_cast<unsigned long long>(value) < static_cast<unsigned long long>(vertexCount);
}

// Position of the first of `count` indices that names no vertex, if any.
inline std::optional<size_t> firstInvalidVertexIndex(const int32_t* indices, size_t count,
                                                     int32_t vertexCount) {
  for (size_t i = 0; i < count; ++i) {
    if (!isVertexIndex(indices[i], vertexCount)) return i;
  }
  return std::nullopt;
}

}  // namespace varnel

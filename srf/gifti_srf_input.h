#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "gifti/gifti_image.h"

namespace varnel {

// The point set and triangles of a GIFTI surface, row after row, in the
// types the SRF file holds.
struct SurfaceArrays {
  int32_t vertexCount = 0;
  int32_t triangleCount = 0;
  std::vector<float> coordinates;  // x, y, z of each vertex
  std::vector<int32_t> triangles;  // three vertex indices each, all in 0 to vertexCount-1
};

// Takes the first point-set and the first triangle array of the image, by
// their intents, checks them and converts them: FLOAT64 coordinates to
// FLOAT32, other integer index types to INT32, column-major to row-major.
// False, with `problem` saying what is wrong, for anything else.
bool readSurfaceArrays(const gifti_image& image, SurfaceArrays& arrays, std::string& problem);

}  // namespace varnel

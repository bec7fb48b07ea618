#pragma once
#include <cstddef>
#include <cstdint>

namespace varnel {

// The record through which the host hands out its current surface. The byte
// layout is the host's; bytes we do not read are kept as padding.
struct HostSRF {
  int32_t nrOfVertices;
  int32_t nrOfTriangles;
  float* vertexX;
  float* vertexY;
  float* vertexZ;
  float* normalX;
  float* normalY;
  float* normalZ;
  int32_t* vertexColors;
  unsigned char unused64[8];
  float convexColor[3];
  float concaveColor[3];
  float meshCenter[3];
  unsigned char unused108[12];
  int32_t* triangles;  // nrOfTriangles entries of three indices
  unsigned char unused128[32];
  const char* fileName;
};

static_assert(sizeof(void*) == 8, "the host records use 64-bit pointers");
static_assert(sizeof(HostSRF) == 168, "HostSRF size");
static_assert(offsetof(HostSRF, nrOfTriangles) == 4, "HostSRF layout");
static_assert(offsetof(HostSRF, vertexX) == 8, "HostSRF layout");
static_assert(offsetof(HostSRF, vertexY) == 16, "HostSRF layout");
static_assert(offsetof(HostSRF, vertexZ) == 24, "HostSRF layout");
static_assert(offsetof(HostSRF, normalX) == 32, "HostSRF layout");
static_assert(offsetof(HostSRF, normalY) == 40, "HostSRF layout");
static_assert(offsetof(HostSRF, normalZ) == 48, "HostSRF layout");
static_assert(offsetof(HostSRF, vertexColors) == 56, "HostSRF layout");
static_assert(offsetof(HostSRF, convexColor) == 72, "HostSRF layout");
static_assert(offsetof(HostSRF, concaveColor) == 84, "HostSRF layout");
static_assert(offsetof(HostSRF, meshCenter) == 96, "HostSRF layout");
static_assert(offsetof(HostSRF, triangles) == 120, "HostSRF layout");
static_assert(offsetof(HostSRF, fileName) == 160, "HostSRF layout");

}  // namespace varnel

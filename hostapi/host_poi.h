#pragma once
#include <cstddef>
#include <cstdint>

namespace varnel {

// The host's list of patches of interest (host layout).
struct HostPOIList {
  int32_t nrOfPOIs;
  int32_t nrOfPOIMTCs;
  char fileName[264];
};

static_assert(sizeof(HostPOIList) == 272, "HostPOIList size");
static_assert(offsetof(HostPOIList, nrOfPOIMTCs) == 4, "HostPOIList layout");
static_assert(offsetof(HostPOIList, fileName) == 8, "HostPOIList layout");

// One patch of interest (packed, host layout).
#pragma pack(push, 1)
struct HostPOI {
  int32_t nrOfVertices;
  char nameOfPOI[256];
  int32_t colorOfPOI;  // R*65536 + G*256 + B
  int32_t labelVertex;
  char infoTextFile[256];
  unsigned char unused524[8];
};
#pragma pack(pop)

static_assert(sizeof(HostPOI) == 532, "HostPOI size");
static_assert(offsetof(HostPOI, nameOfPOI) == 4, "HostPOI layout");
static_assert(offsetof(HostPOI, colorOfPOI) == 260, "HostPOI layout");
static_assert(offsetof(HostPOI, labelVertex) == 264, "HostPOI layout");
static_assert(offsetof(HostPOI, infoTextFile) == 268, "HostPOI layout");

}  // namespace varnel

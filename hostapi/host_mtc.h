#pragma once
#include <cstddef>
#include <cstdint>

namespace varnel {

// Header of the time course of the host's current surface (packed, host layout).
#pragma pack(push, 1)
struct HostMTC {
  unsigned char unused0[4];
  int32_t nrOfVolumes;
  int32_t nrOfVertices;
  int32_t headerFlag;
  int32_t created;  // set to 1 when the plug-in creates a time course
  int32_t tr;       // whole milliseconds
  char mtcFileName[261];
  char prtFileName[261];
  char vtcFileName[261];
  unsigned char rest[1];
};
#pragma pack(pop)

static_assert(sizeof(HostMTC) == 808, "HostMTC size");
static_assert(offsetof(HostMTC, nrOfVolumes) == 4, "HostMTC layout");
static_assert(offsetof(HostMTC, nrOfVertices) == 8, "HostMTC layout");
static_assert(offsetof(HostMTC, headerFlag) == 12, "HostMTC layout");
static_assert(offsetof(HostMTC, created) == 16, "HostMTC layout");
static_assert(offsetof(HostMTC, tr) == 20, "HostMTC layout");
static_assert(offsetof(HostMTC, mtcFileName) == 24, "HostMTC layout");
static_assert(offsetof(HostMTC, prtFileName) == 285, "HostMTC layout");
static_assert(offsetof(HostMTC, vtcFileName) == 546, "HostMTC layout");
static_assert(offsetof(HostMTC, rest) == 807, "HostMTC layout");

}  // namespace varnel

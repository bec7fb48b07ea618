#pragma once
#include <cstddef>
#include <cstdint>

namespace varnel {

// The list of maps of the host's current surface (host layout).
struct HostSMPList {
  int32_t nrOfMaps;
  int32_t nrOfVertices;
  char fileName[304];
};

static_assert(sizeof(HostSMPList) == 312, "HostSMPList size");
static_assert(offsetof(HostSMPList, nrOfVertices) == 4, "HostSMPList layout");
static_assert(offsetof(HostSMPList, fileName) == 8, "HostSMPList layout");

// The largest number of maps a surface holds: the map count is 16 bits wide
// in the host's files.
inline constexpr int32_t kMaxHostMaps = 32767;

// The room of the name text each map's record points to, its zero byte
// included. The host owns the text; the plug-in writes new maps' names into it.
inline constexpr size_t kHostMapNameCapacity = 256;

// One map of the host's current surface (host layout).
struct HostSMP {
  char* name;  // owned by the host, kHostMapNameCapacity bytes
  int32_t mapType;
  unsigned char unused12[8];
  float thresholdMin;
  float thresholdMax;
  unsigned char unused28[4];
  int32_t dof1;
  int32_t dof2;
  unsigned char unused40[20];
  float created;  // 1.0 for every map the plug-in creates
  unsigned char unused64[4];
  int32_t crossCorrelationOverlay;
};

static_assert(sizeof(HostSMP) == 72, "HostSMP size");
static_assert(offsetof(HostSMP, mapType) == 8, "HostSMP layout");
static_assert(offsetof(HostSMP, thresholdMin) == 20, "HostSMP layout");
static_assert(offsetof(HostSMP, thresholdMax) == 24, "HostSMP layout");
static_assert(offsetof(HostSMP, dof1) == 32, "HostSMP layout");
static_assert(offsetof(HostSMP, dof2) == 36, "HostSMP layout");
static_assert(offsetof(HostSMP, created) == 60, "HostSMP layout");
static_assert(offsetof(HostSMP, crossCorrelationOverlay) == 68, "HostSMP layout");

}  // namespace varnel

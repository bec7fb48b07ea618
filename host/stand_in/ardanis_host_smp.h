#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "host/stand_in/ardanis_host.h"

// The maps of the stand-in's current surface.
//
// Maps lie on the current surface: without one, or once another surface is
// current, the map call-backs find none. Loading an .smp file (loadMaps, or
// the plug-in's ktLoadSMPsToCurrentSRF) replaces the surface's maps with the
// file's. ktCreateSMPForCurrentSRF adds one map of zeros to a set of new
// maps, named after the surface with ".smp". The set lasts until the maps are
// next listed (ktGetSMPsOfCurrentSRF, which a hand-over calls last); a new map
// on a surface that holds maps loaded from a file or listed since starts a new
// set in their place, so that the maps a plug-in creates are found under the
// indices 0, 1, 2 ... An import that hands its maps over and then has their
// file loaded therefore leaves the surface with the file's maps, once.
namespace ardanis {

// Loads the .smp file onto the current surface; false, with the reason, when
// there is no surface, the file cannot be read or its vertex count differs.
ARDANIS_HOST_API bool loadMaps(const std::string& path, std::string& error);
ARDANIS_HOST_API void clearMaps();

// One map as the host keeps it.
struct HostMapInfo {
  std::string name;
  int32_t mapType = 0;
  float thresholdMin = 0.0f;
  float thresholdMax = 0.0f;
  int32_t df1 = 0;
  int32_t df2 = 0;
  float createdMark = 0.0f;  // what the plug-in sets to 1.0 in the maps it creates
  int32_t crossCorrelationOverlay = 0;
  std::vector<float> values;
};

// The maps of the current surface, in index order, and the file they belong to.
ARDANIS_HOST_API std::vector<HostMapInfo> currentMaps();
ARDANIS_HOST_API std::string currentMapsFileName();

// The paths ktLoadSMPsToCurrentSRF was called with, in order.
ARDANIS_HOST_API const std::vector<std::string>& mapLoadRequests();
ARDANIS_HOST_API void clearMapLoadRequests();
// While set, ktLoadSMPsToCurrentSRF loads nothing and returns 0.
ARDANIS_HOST_API void refuseMapLoads(bool refuse);

}  // namespace ardanis

#pragma once
#include <memory>
#include <string>
#include <vector>

#include "hostapi/host_smp.h"
#include "smp/smp_file.h"
#include "srf/srf_file.h"

namespace ardanis {

// One map: its record as the host hands it out, the name text the record
// points to and its values. Held by pointer, so that both stay in place
// while maps are added.
struct StandInMap {
  varnel::HostSMP record{};
  char name[varnel::kHostMapNameCapacity] = {};
  std::vector<float> values;
};

struct StandInMapSet {
  const varnel::SRFFile* surface = nullptr;  // the surface the maps lie on
  std::string fileName;
  // Loaded from a file, or listed since its maps were created: a new map
  // starts a new set.
  bool complete = false;
  std::vector<std::unique_ptr<StandInMap>> maps;
  std::vector<std::string> loadRequests;
  bool refuseLoads = false;
};

StandInMapSet& mapSet();

// The maps of the current surface, or null when it has none (or there is none).
StandInMapSet* mapsOfCurrentSurface();

// Replaces the current surface's maps with the model's; false, with the
// reason, without a surface or for another vertex count.
bool putMapsOnCurrentSurface(const varnel::SMPFile& model, std::string& error);

// One new map of zeros at the end of the current surface's set of new maps.
bool createMapOnCurrentSurface();

}  // namespace ardanis

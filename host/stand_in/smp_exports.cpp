// The host's call-backs for the maps of its current surface.
#include <algorithm>
#include <cstring>

#include "host/stand_in/ardanis_host_smp.h"
#include "host/stand_in/host_exports.h"
#include "host/stand_in/smp_documents.h"
#include "hostapi/host_smp.h"

using namespace varnel;

namespace {

// The negative test has to come before the cast, which would turn -1 into a very large index.
ardanis::StandInMap* mapAt(int index) {
  ardanis::StandInMapSet* set = ardanis::mapsOfCurrentSurface();
  if (set == nullptr || index < 0 || static_cast<size_t>(index) >= set->maps.size()) return nullptr;
  return set->maps[static_cast<size_t>(index)].get();
}

}  // namespace

extern "C" {

ARDANIS_HOST_API int ktGetSMPsOfCurrentSRF(HostSMPList* record) {
  ardanis::StandInMapSet* set = ardanis::mapsOfCurrentSurface();
  if (set == nullptr || set->maps.empty()) return 0;
  // Listing closes the set: the next map created clears it and begins another.
  set->complete = true;
  *record = HostSMPList{};
  record->nrOfMaps = static_cast<int32_t>(set->maps.size());
  record->nrOfVertices = set->surface->NrOfVertices;
  const size_t length = std::min(set->fileName.size(), sizeof record->fileName - 1);
  // No NUL is copied. The text is closed by the cleared record, whose last byte this length never
  // reaches.
  std::memcpy(record->fileName, set->fileName.data(), length);
  return 1;
}

// The pointer gives direct access to the stored values. It survives the adding of maps, but not
// the clearing of the set.
ARDANIS_HOST_API float* ktGetSMPOfCurrentSRF(int index, HostSMP* record) {
  ardanis::StandInMap* map = mapAt(index);
  if (map == nullptr) return nullptr;
  *record = map->record;
  return map->values.data();
}

ARDANIS_HOST_API int ktSetSMPParametersOfCurrentSRF(int index, const HostSMP* record) {
  ardanis::StandInMap* map = mapAt(index);
  if (map == nullptr) return 0;
  // The name stays in the map's own text; a record pointing elsewhere has it copied in.
  if (record->name != nullptr && record->name != map->name) {
    std::strncpy(map->name, record->name, sizeof map->name - 1);
  }
  // Needed on both paths: strncpy adds no NUL to a text that fills the field, and a caller may
  // have written through the name pointer it was given.
  map->name[sizeof map->name - 1] = '\0';
  map->record = *record;
  // The assignment above also took over the caller's name pointer, which may not outlive this
  // call.
  map->record.name = map->name;
  return 1;
}

ARDANIS_HOST_API int ktCreateSMPForCurrentSRF() {
  return ardanis::createMapOnCurrentSurface() ? 1 : 0;
}

ARDANIS_HOST_API int ktLoadSMPsToCurrentSRF(const char* path) {
  ardanis::StandInMapSet& set = ardanis::mapSet();
  const std::string file = path != nullptr ? path : "";
  // Logged before the refusal and the load, so failed requests are listed too, a null path as an
  // empty text.
  set.loadRequests.push_back(file);
  std::string error;
  if (set.refuseLoads) return 0;
  return ardanis::loadMaps(file, error) ? 1 : 0;
}

}  // extern "C"

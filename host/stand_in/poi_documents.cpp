/*
 * Holds one set of patches and a log of requested paths in a single static state. Patches come
 * from a file or from the caller, need a current surface to be accepted, and are hidden while
 * there is none.
 */
#include "host/stand_in/poi_documents.h"

#include <memory>

#include "host/stand_in/ardanis_host_poi.h"
#include "host/stand_in/ardanis_host_srf.h"
#include "poi/poi_codec.h"

namespace ardanis {
namespace {

struct PatchState {
  std::unique_ptr<varnel::POIFile> patches;
  std::vector<std::string> loadRequests;
};

PatchState& patchState() {
  static PatchState state;
  return state;
}

}  // namespace

bool loadPatches(const std::string& path, std::string& error) {
  if (!hasSurface()) {
    error = "no current surface to load patches onto";
    return false;
  }
  varnel::POIFile patches;
  if (!varnel::decodePOIFile(path, patches)) {
    error = "not a readable POI file";
    return false;
  }
  return setPatches(patches);
}

bool setPatches(const varnel::POIFile& patches) {
  if (!hasSurface()) return false;
  patchState().patches = std::make_unique<varnel::POIFile>(patches);
  return true;
}

// Assigning a fresh state empties the request log as well, and ends pointers obtained from
// currentPatches.
void clearPatches() { patchState() = PatchState(); }

const varnel::POIFile* currentPatches() {
  return hasSurface() ? patchState().patches.get() : nullptr;
}

const std::vector<std::string>& patchLoadRequests() { return patchState().loadRequests; }

void recordPatchLoadRequest(const std::string& path) { patchState().loadRequests.push_back(path); }

}  // namespace ardanis

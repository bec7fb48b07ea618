// The maps the stand-in keeps on its current surface.
#include "host/stand_in/smp_documents.h"

#include <algorithm>
#include <cstring>

#include "core/output_naming.h"
#include "host/stand_in/ardanis_host_smp.h"
#include "host/stand_in/srf_documents.h"
#include "smp/map_types.h"
#include "smp/smp_codec.h"

namespace ardanis {
namespace {

// Cuts the name one short of the field, which leaves room for the closing NUL.
void setName(StandInMap& map, const std::string& name) {
  const size_t length = std::min(name.size(), sizeof map.name - 1);
  std::memcpy(map.name, name.data(), length);
  map.name[length] = '\0';
}

// The record's name points into the map's own array, so a map must stay at its address. A copied
// or moved StandInMap would still point at the old one's text.
std::unique_ptr<StandInMap> newMap(size_t vertexCount) {
  auto map = std::make_unique<StandInMap>();
  map->values.assign(vertexCount, 0.0f);
  map->record.name = map->name;
  return map;
}

}  // namespace

StandInMapSet& mapSet() {
  static StandInMapSet set;
  return set;
}

// Maps of another surface are not freed here, only withheld, until a load, a create or clearMaps
// empties the set.
StandInMapSet* mapsOfCurrentSurface() {
  StandInMapSet& set = mapSet();
  const varnel::SRFFile* surface = currentSurface();
  if (surface == nullptr || set.surface != surface) return nullptr;
  return &set;
}

// Both checks come before the set is touched, so a refused model leaves the present maps as they
// were.
bool putMapsOnCurrentSurface(const varnel::SMPFile& model, std::string& error) {
  const varnel::SRFFile* surface = currentSurface();
  if (surface == nullptr) {
    error = "there is no current surface to load maps onto";
    return false;
  }
  if (model.NrOfVertices != surface->NrOfVertices) {
    error = "the maps have " + std::to_string(model.NrOfVertices) + " vertices, the surface " +
            std::to_string(surface->NrOfVertices);
    return false;
  }
  StandInMapSet& set = mapSet();
  set.surface = surface;
  set.fileName = model.FileName;
  // Marks the set as finished, so that the next created map starts a new set and is not added to
  // the loaded ones.
  set.complete = true;
  // Frees the old maps, so value and name pointers handed out for them end here.
  set.maps.clear();
  const size_t vertexCount = static_cast<size_t>(model.NrOfVertices);
  for (const varnel::SMPMap& source : model.Maps) {
    // No zeros are needed, as the next line sets the values. It takes the first vertexCount of
    // them, so each source map must hold at least that many.
    std::unique_ptr<StandInMap> map = newMap(0);
    map->values.assign(source.Data.begin(), source.Data.begin() + vertexCount);
    setName(*map, source.MapName);
    varnel::HostSMP& record = map->record;
    record.mapType = source.MapType;
    record.thresholdMin = source.ThresholdMin;
    record.thresholdMax = source.ThresholdMax;
    record.dof1 = source.DF1;
    record.dof2 = source.DF2;
    // For other map types the overlay field keeps the default that newMap gave it.
    if (source.MapType == varnel::kCrossCorrelationMap) {
      record.crossCorrelationOverlay = source.CrossCorrelationOverlay;
    }
    set.maps.push_back(std::move(map));
  }
  return true;
}

bool createMapOnCurrentSurface() {
  const varnel::SRFFile* surface = currentSurface();
  if (surface == nullptr) return false;
  StandInMapSet& set = mapSet();
  // Two creates in a row give a set of two maps. Once that set has been listed it is complete, so
  // a third create clears it and leaves one map.
  if (set.surface != surface || set.complete) {
    set.surface = surface;
    set.fileName = varnel::nameWithSuffix(surface->FileName, ".smp");
    set.complete = false;
    set.maps.clear();
  }
  // A negative vertex count would become a huge size, so it is raised to zero.
  set.maps.push_back(newMap(static_cast<size_t>(std::max(surface->NrOfVertices, 0))));
  return true;
}

bool loadMaps(const std::string& path, std::string& error) {
  varnel::SMPFile model;
  switch (varnel::decodeSMPFile(path, model)) {
    case varnel::SMPReadStatus::Ok:
      return putMapsOnCurrentSurface(model, error);
    case varnel::SMPReadStatus::CannotOpen:
      error = "the file cannot be opened";
      return false;
    case varnel::SMPReadStatus::DataError:
    case varnel::SMPReadStatus::FileError:
      break;
  }
  error = "not a readable SMP file";
  return false;
}

// Goes further than loading new maps does: it also empties the request log and lifts a refusal set
// by refuseMapLoads.
void clearMaps() {
  StandInMapSet& set = mapSet();
  set.surface = nullptr;
  set.fileName.clear();
  set.complete = false;
  set.maps.clear();
  set.loadRequests.clear();
  set.refuseLoads = false;
}

std::vector<HostMapInfo> currentMaps() {
  std::vector<HostMapInfo> maps;
  const StandInMapSet* set = mapsOfCurrentSurface();
  if (set == nullptr) return maps;
  for (const std::unique_ptr<StandInMap>& map : set->maps) {
    const varnel::HostSMP& r = map->record;
    // The members are given by position, so their order has to follow that of HostMapInfo.
    maps.push_back({map->name, r.mapType, r.thresholdMin, r.thresholdMax, r.dof1, r.dof2, r.created,
                    r.crossCorrelationOverlay, map->values});
  }
  return maps;
}

std::string currentMapsFileName() {
  const StandInMapSet* set = mapsOfCurrentSurface();
  return set != nullptr ? set->fileName : std::string();
}

// These three use mapSet directly, so they work without a current surface.
const std::vector<std::string>& mapLoadRequests() { return mapSet().loadRequests; }
void clearMapLoadRequests() { mapSet().loadRequests.clear(); }
void refuseMapLoads(bool refuse) { mapSet().refuseLoads = refuse; }

}  // namespace ardanis

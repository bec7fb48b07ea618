// The host's call-backs for the patches of interest of its current surface.
#include <algorithm>
#include <cstring>

#include "host/stand_in/ardanis_host_poi.h"
#include "host/stand_in/host_exports.h"
#include "host/stand_in/poi_documents.h"
#include "hostapi/host_poi.h"

using namespace varnel;

namespace {

// Copies a text into a record's field, cut to leave room for the NUL.
template <size_t N>
void copyText(const std::string& text, char (&field)[N]) {
  const size_t n = std::min(text.size(), N - 1);
  std::memcpy(field, text.data(), n);
  field[n] = '\0';
}

}  // namespace

extern "C" {

ARDANIS_HOST_API int ktLoadPOIs(const char* path) {
  const std::string file = path != nullptr ? path : "";
  ardanis::recordPatchLoadRequest(file);
  std::string error;
  return ardanis::loadPatches(file, error) ? 1 : 0;
}

ARDANIS_HOST_API int ktGetPOIs(HostPOIList* record) {
  const POIFile* patches = ardanis::currentPatches();
  if (patches == nullptr || patches->Records.empty()) return 0;
  *record = HostPOIList{};
  record->nrOfPOIs = static_cast<int32_t>(patches->Records.size());
  record->nrOfPOIMTCs = patches->NrOfPOIMTCs;
  copyText(patches->FileName, record->fileName);
  return 1;
}

ARDANIS_HOST_API int* ktGetPOI(int index, HostPOI* record) {
  *record = HostPOI{};
  const POIFile* patches = ardanis::currentPatches();
  if (patches == nullptr || index < 0 || static_cast<size_t>(index) >= patches->Records.size()) {
    return nullptr;
  }
  const POIRecord& patch = patches->Records[static_cast<size_t>(index)];
  record->nrOfVertices = static_cast<int32_t>(patch.Vertices.size());
  copyText(patch.NameOfPOI, record->nameOfPOI);
  record->colorOfPOI = patch.ColorOfPOI;
  record->labelVertex = patch.LabelVertex;
  copyText(patch.InfoTextFile, record->infoTextFile);
  // The record hands out the host's own list.
  return const_cast<int*>(patch.Vertices.data());
}

}  // extern "C"

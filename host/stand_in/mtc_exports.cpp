// The host's call-backs for the time course of its current surface.
#include "host/stand_in/host_exports.h"
#include "host/stand_in/mtc_documents.h"
#include "hostapi/host_mtc.h"

using namespace varnel;

extern "C" {

ARDANIS_HOST_API int ktLinkMTCToCurrentSRF(const char* path, int) {
  std::string error;
  return path != nullptr && ardanis::linkTimeCourse(path, error) ? 1 : 0;
}

// No table when the current surface has no time course in memory.
ARDANIS_HOST_API float** ktGetMTCOfCurrentSRF(HostMTC* record) {
  ardanis::TimeCourseDocument* document = ardanis::currentTimeCourse();
  if (document == nullptr) return nullptr;
  *record = document->header;
  return document->table.data();
}

// Takes over the header fields; the size stays that of the table.
ARDANIS_HOST_API int ktSetMTCParametersOfCurrentSRF(const HostMTC* record) {
  ardanis::TimeCourseDocument* document = ardanis::currentTimeCourse();
  if (document == nullptr || record == nullptr) return 0;
  HostMTC& h = document->header;
  if (record->nrOfVertices != h.nrOfVertices || record->nrOfVolumes != h.nrOfVolumes) return 0;
  const int32_t vertices = h.nrOfVertices;
  const int32_t volumes = h.nrOfVolumes;
  h = *record;
  h.nrOfVertices = vertices;
  h.nrOfVolumes = volumes;
  // Texts that fill their field are cut, never read past it.
  h.mtcFileName[sizeof h.mtcFileName - 1] = '\0';
  h.prtFileName[sizeof h.prtFileName - 1] = '\0';
  h.vtcFileName[sizeof h.vtcFileName - 1] = '\0';
  return 1;
}

ARDANIS_HOST_API int ktCreateMTCForCurrentSRF(int nrOfVolumes) {
  return ardanis::createTimeCourse(nrOfVolumes) ? 1 : 0;
}

// Non-zero only when the whole file was written.
ARDANIS_HOST_API int ktSaveMTCOfCurrentSRF(const char* path) {
  return path != nullptr && ardanis::saveTimeCourse(path) ? 1 : 0;
}

}  // extern "C"

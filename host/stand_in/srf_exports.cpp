// The host's call-back for its current surface.
#include <algorithm>
#include <cstdint>

#include "host/stand_in/host_exports.h"
#include "host/stand_in/srf_documents.h"
#include "hostapi/host_srf.h"

using namespace varnel;

extern "C" {

// Fills the record with pointers into the stored surface, not copies. They hold until the surface
// is closed or another is opened, and a write through them changes the host's surface. Without a
// surface the record is left untouched.
ARDANIS_HOST_API int ktGetCurrentSRF(HostSRF* record) {
  const SRFFile* surface = ardanis::currentSurface();
  if (surface == nullptr) return 0;
  *record = HostSRF{};
  record->nrOfVertices = surface->NrOfVertices;
  record->nrOfTriangles = surface->NrOfTriangles;
  // The record hands out the host's own arrays.
  record->vertexX = const_cast<float*>(surface->VertexX.data());
  record->vertexY = const_cast<float*>(surface->VertexY.data());
  record->vertexZ = const_cast<float*>(surface->VertexZ.data());
  record->normalX = const_cast<float*>(surface->NormalX.data());
  record->normalY = const_cast<float*>(surface->NormalY.data());
  record->normalZ = const_cast<float*>(surface->NormalZ.data());
  record->vertexColors = const_cast<int32_t*>(surface->VertexColors.data());
  const RGBAColor& convex = surface->ConvexColor;
  const RGBAColor& concave = surface->ConcaveColor;
  // Reads three values starting at red, so the next two channels must follow it directly in
  // RGBAColor. The fourth is not passed on.
  std::copy_n(&convex.red, 3, record->convexColor);
  std::copy_n(&concave.red, 3, record->concaveColor);
  record->meshCenter[0] = surface->MeshCenterX;
  record->meshCenter[1] = surface->MeshCenterY;
  record->meshCenter[2] = surface->MeshCenterZ;
  record->triangles = const_cast<int32_t*>(surface->Triangles.data());
  // Borrowed from the surface's own string, so the caller must neither free it nor keep it beyond
  // the surface.
  record->fileName = surface->FileName.c_str();
  return 1;
}

}  // extern "C"

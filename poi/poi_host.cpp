/*
 * Builds a patch model from the host's live data. The outer function passes an empty model to the
 * reader, which resets it, fills the file-level fields and then asks the host for one patch after
 * another. The first patch that fails a check ends the loop, and the outer function marks the
 * model as not obtained.
 */
#include "poi/poi_host.h"

#include <limits>
#include <string>

#include "core/text_format.h"
#include "hostapi/host_callbacks.h"

namespace varnel {
namespace {

// The host's texts need not end within their fields.
bool readHostPatches(const HostPOIList& list, int32_t nrOfMeshVertices, POIFile& model) {
  if (list.nrOfPOIs < 0) return false;
  model = POIFile();
  model.FileVersion = 2;
  model.NrOfMeshVertices = nrOfMeshVertices;
  model.NrOfPOIs = list.nrOfPOIs;
  model.NrOfPOIMTCs = list.nrOfPOIMTCs;
  model.FileName = boundedText(list.fileName);
  int64_t total = 0;
  for (int32_t i = 0; i < list.nrOfPOIs; ++i) {
    HostPOI patch{};
    const int32_t* vertices = ktGetPOI(i, &patch);
    // The 64-bit sum is tested after each patch, so it cannot wrap: two patches of 2000000000
    // vertices give 4000000000 and are refused.
    total += patch.nrOfVertices;
    if (patch.nrOfVertices < 0 || (vertices == nullptr && patch.nrOfVertices > 0) ||
        total > std::numeric_limits<int32_t>::max()) {
      return false;
    }
    POIRecord record;
    record.NrOfVertices = patch.nrOfVertices;
    record.NameOfPOI = limitPOIText(boundedText(patch.nameOfPOI));
    record.ColorOfPOI = patch.colorOfPOI;
    record.LabelVertex = patch.labelVertex;
    record.InfoTextFile = limitPOIText(boundedText(patch.infoTextFile));
    // No vertices are copied here, so the list is usable only while the host's array exists.
    record.Vertices.borrow(vertices, static_cast<size_t>(patch.nrOfVertices));
    model.Records.push_back(std::move(record));
  }
  return true;
}

}  // namespace

POIFile poiFileFromHost(const HostPOIList& list, int32_t nrOfMeshVertices) {
  POIFile model;
  if (!readHostPatches(list, nrOfMeshVertices, model)) {
    // Records added before the failure stay in the model; the mark is what tells callers not to
    // use them.
    model.FileVersion = kPOINotObtained;
    model.NotObtained = true;
  }
  return model;
}

}  // namespace varnel

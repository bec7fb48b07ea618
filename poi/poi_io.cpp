#include "poi/poi_io.h"

#include <cstdio>
#include <cstring>
#include <limits>

#include "hostapi/host_callbacks.h"
#include "poi/poi_codec.h"

namespace varnel {
namespace {

// A text of a host record, which need not hold its terminating NUL.
template <size_t N>
std::string recordText(const char (&field)[N]) {
  return limitPOIText(std::string(field, strnlen(field, N)));
}

}  // namespace

bool readPOIFile(const std::string& path, POIFile& model) {
  if (decodePOIFile(path, model)) return true;
  ktLogText("Error while reading *.poi file.");
  return false;
}

bool writePOIFile(const POIFile& model) {
  if (encodePOIFile(model, model.FileName)) return true;
  // Low-level write failures go to the process's own output, not the host log.
  std::fputs("Error while writing POI file\n", stdout);
  std::fflush(stdout);
  return false;
}

bool poiFileFromHost(const HostPOIList& list, int32_t nrOfMeshVertices, POIFile& model) {
  if (list.nrOfPOIs < 0) return false;
  model = POIFile();
  model.FileVersion = 2;
  model.NrOfMeshVertices = nrOfMeshVertices;
  model.NrOfPOIs = list.nrOfPOIs;
  model.NrOfPOIMTCs = list.nrOfPOIMTCs;
  model.FileName = std::string(list.fileName, strnlen(list.fileName, sizeof list.fileName));
  int64_t total = 0;
  for (int32_t i = 0; i < list.nrOfPOIs; ++i) {
    HostPOI patch{};
    const int32_t* vertices = ktGetPOI(i, &patch);
    total += patch.nrOfVertices;
    if (patch.nrOfVertices < 0 || (vertices == nullptr && patch.nrOfVertices > 0) ||
        total > std::numeric_limits<int32_t>::max()) {
      return false;
    }
    POIRecord record;
    record.NrOfVertices = patch.nrOfVertices;
    record.NameOfPOI = recordText(patch.nameOfPOI);
    record.ColorOfPOI = patch.colorOfPOI;
    record.LabelVertex = patch.labelVertex;
    record.InfoTextFile = recordText(patch.infoTextFile);
    record.Vertices.borrow(vertices, static_cast<size_t>(patch.nrOfVertices));
    model.Records.push_back(std::move(record));
  }
  return true;
}

POIFile obtainPOIFile(const std::string& path, bool fromFile) {
  POIFile model;
  bool obtained = false;
  if (fromFile) {
    obtained = readPOIFile(path, model);
  } else {
    HostPOIList list{};
    HostSRF surface{};
    obtained = ktGetPOIs(&list) != 0 && ktGetCurrentSRF(&surface) != 0 &&
               poiFileFromHost(list, surface.nrOfVertices, model);
  }
  if (!obtained) {
    model.FileVersion = kPOINotObtained;
    model.NotObtained = true;
    ktLogText("Reading of patch of interest did not succeed.");
  }
  return model;
}

}  // namespace varnel

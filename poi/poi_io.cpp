/*
 * Loads and saves patch models through the codec and turns each failure into a message.
 * obtainPOIFile takes a model from a file or from the host and brings a failure of either source
 * to the same marked model. Writing checks the texts first and reaches the encoder only when they
 * pass.
 */
#include "poi/poi_io.h"

#include "core/failure_texts.h"
#include "hostapi/host_callbacks.h"
#include "hostapi/report_output.h"
#include "poi/poi_codec.h"
#include "poi/poi_host.h"

namespace varnel {
bool readPOIFile(const std::string& path, POIFile& model) {
  if (decodePOIFile(path, model)) return true;
  ktLogText(formatText(failureFormat(Failure::HostFileUnreadable), ".poi"));
  return false;
}

bool writePOIFile(const POIFile& model) {
  // Refused before the file is opened: a file that reads back otherwise would lose data.
  const std::string problem = unwritablePOIText(model);
  if (!problem.empty()) {
    ktLogText(formatText(failureFormat(Failure::PatchTextUnwritable), problem.c_str()));
    return false;
  }
  if (encodePOIFile(model, model.FileName)) return true;
  tellWriteFailure("POI");
  return false;
}

POIFile obtainPOIFile(const std::string& path, bool fromFile) {
  POIFile model;
  bool obtained = false;
  if (fromFile) {
    obtained = readPOIFile(path, model);
  } else {
    HostPOIList list{};
    HostSRF surface{};
    // The patches are asked for first; the surface, which supplies the vertex count, is queried
    // only if that succeeds.
    if (ktGetPOIs(&list) != 0 && ktGetCurrentSRF(&surface) != 0) {
      model = poiFileFromHost(list, surface.nrOfVertices);
      obtained = !model.NotObtained;
    }
  }
  // A failed file read logs twice: readPOIFile's line, then the one here.
  if (!obtained) {
    model.FileVersion = kPOINotObtained;
    model.NotObtained = true;
    ktLogText(failureFormat(Failure::PatchesNotRead));
  }
  return model;
}

}  // namespace varnel

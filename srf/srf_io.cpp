/*
 * Reads, writes and obtains surface models on top of the codec and the host conversion, turning
 * their failures into messages for the user and a plain false or a marked model.
 */
#include "srf/srf_io.h"

#include <string>

#include "core/failure_texts.h"
#include "core/output_naming.h"
#include "core/text_format.h"
#include "hostapi/host_callbacks.h"
#include "hostapi/report_output.h"
#include "srf/srf_codec.h"
#include "srf/srf_host.h"

namespace varnel {

bool readSRFFile(const std::string& path, SRFFile& model) {
  switch (decodeSRFFile(path, model)) {
    case SRFReadStatus::Ok:
      return true;
    case SRFReadStatus::UnsupportedVersion:
      ktMessageBox(failureFormat(Failure::SurfaceVersionNotSupported));
      return false;
    // Logs which triangle is wrong and then breaks, so the general line below follows it. An
    // unsupported version gets its message box alone.
    case SRFReadStatus::InvalidTriangle:
      ktLogText(invalidTriangleText(model, "the surface"));
      break;
    case SRFReadStatus::Unreadable:
      break;
  }
  ktLogText(formatText(failureFormat(Failure::SurfaceFileUnreadable), path.c_str()));
  return false;
}

bool writeSRFFile(const SRFFile& model) {
  return writeSRFFile(model, [&model]() -> const NeighborLists& { return model.Neighbors; });
}

bool writeSRFFile(const SRFFile& model, const std::function<const NeighborLists&()>& neighbours) {
  if (encodeSRFFile(model, nameWithSuffix(model.FileName, ".srf"), neighbours)) return true;
  tellWriteFailure("SRF");
  return false;
}

SRFFile obtainSRFFile(const std::string& path, bool fromFile) {
  SRFFile model;
  bool obtained = false;
  if (fromFile) {
    obtained = readSRFFile(path, model);
  } else {
    HostSRF record{};
    // A result of 0 leaves obtained false, which leads to the same marking as a failed file read.
    if (ktGetCurrentSRF(&record) != 0) {
      model = srfFileFromHost(record);
      obtained = !model.NotObtained;
      // The conversion leaves the version at 0, which decodeSRFFile would refuse; 3.5 lies within
      // its range of 3 to 4.
      if (obtained) model.Version = 3.5f;
    }
  }
  if (!obtained) {
    model.Version = kSRFNotObtained;
    model.NotObtained = true;
    ktLogText(failureFormat(Failure::SurfaceNotRead));
  }
  return model;
}

}  // namespace varnel

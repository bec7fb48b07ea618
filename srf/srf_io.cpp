#include "srf/srf_io.h"

#include <cstdio>

#include "core/output_naming.h"
#include "core/text_format.h"
#include "hostapi/host_callbacks.h"
#include "srf/srf_codec.h"

namespace varnel {

bool readSRFFile(const std::string& path, SRFFile& model) {
  switch (decodeSRFFile(path, model)) {
    case SRFReadStatus::Ok:
      return true;
    case SRFReadStatus::UnsupportedVersion:
      ktMessageBox("SRF file version is not supported");
      return false;
    case SRFReadStatus::Unreadable:
      break;
  }
  ktLogText(formatText("Error while reading surface file %s.", path.c_str()));
  return false;
}

bool writeSRFFile(const SRFFile& model) {
  if (encodeSRFFile(model, nameWithSuffix(model.FileName, ".srf"))) return true;
  // Low-level write failures go to the process's own output, not the host log.
  std::fputs("Error while writing SRF file\n", stdout);
  std::fflush(stdout);
  return false;
}

SRFFile srfFileFromHost(const HostSRF& record) {
  SRFFile model;
  const char* name = record.fileName != nullptr ? record.fileName : "";
  ktLogText(name);
  model.FileName = name;
  ktLogText(model.FileName);

  model.MeshCenterX = record.meshCenter[0];
  model.MeshCenterY = record.meshCenter[1];
  model.MeshCenterZ = record.meshCenter[2];
  const size_t nV = record.nrOfVertices > 0 ? static_cast<size_t>(record.nrOfVertices) : 0;
  model.VertexX.borrow(record.vertexX, nV);
  model.VertexY.borrow(record.vertexY, nV);
  model.VertexZ.borrow(record.vertexZ, nV);
  model.NormalX.borrow(record.normalX, nV);
  model.NormalY.borrow(record.normalY, nV);
  model.NormalZ.borrow(record.normalZ, nV);
  model.VertexColors.borrow(record.vertexColors, nV);
  model.ConvexColor = {record.convexColor[0], record.convexColor[1], record.convexColor[2], 1.0f};
  model.ConcaveColor = {record.concaveColor[0], record.concaveColor[1], record.concaveColor[2],
                        1.0f};
  model.Reserved = 0;
  model.NrOfVertices = record.nrOfVertices;
  model.NrOfTriangles = record.nrOfTriangles;
  const size_t nT = record.nrOfTriangles > 0 ? static_cast<size_t>(record.nrOfTriangles) : 0;
  if (record.triangles != nullptr)
    model.Triangles.assign(record.triangles, record.triangles + 3 * nT);
  model.NrOfStripElements = 0;
  return model;
}

SRFFile obtainSRFFile(const std::string& path, bool fromFile) {
  SRFFile model;
  bool obtained = false;
  if (fromFile) {
    obtained = readSRFFile(path, model);
  } else {
    HostSRF record{};
    if (ktGetCurrentSRF(&record) != 0) {
      model = srfFileFromHost(record);
      model.Version = 3.5f;
      obtained = true;
    }
  }
  if (!obtained) {
    model.Version = kSRFNotObtained;
    model.NotObtained = true;
    ktLogText("Reading of surface file did not succeed.");
  }
  return model;
}

}  // namespace varnel

/*
 * Turns the host's surface record into a model, checking it in two stages: counts and array
 * pointers before any array is touched, and triangle indices once they are in the model. Either
 * failure logs its reason and marks the model. On success Version is left at 0 for the caller to
 * set.
 */
#include "srf/srf_host.h"

#include <optional>
#include <string>

#include "core/failure_texts.h"
#include "core/text_format.h"
#include "hostapi/host_callbacks.h"
#include "srf/triangle_indices.h"

namespace varnel {
namespace {

// Why the host's record cannot be converted, or nothing when it can: every
// array its counts call for must be there.
std::string hostSurfaceProblem(const HostSRF& record) {
  // Comes first, because the checks below treat a count that is not positive as needing no arrays.
  if (record.nrOfVertices < 0 || record.nrOfTriangles < 0) {
    return formatText(failureFormat(Failure::HostSurfaceCounts), record.nrOfVertices,
                      record.nrOfTriangles);
  }
  // Names just the first group found missing, in the order coordinates, normals, colours,
  // triangles. A record with no vertices passes with null vertex arrays.
  const char* missing = nullptr;
  if (record.nrOfVertices > 0) {
    if (record.vertexX == nullptr || record.vertexY == nullptr || record.vertexZ == nullptr) {
      missing = "vertex coordinates";
    } else if (record.normalX == nullptr || record.normalY == nullptr ||
               record.normalZ == nullptr) {
      missing = "normals";
    } else if (record.vertexColors == nullptr) {
      missing = "vertex colours";
    }
  }
  if (missing == nullptr && record.nrOfTriangles > 0 && record.triangles == nullptr) {
    missing = "triangles";
  }
  if (missing != nullptr) return formatText(failureFormat(Failure::HostSurfaceIncomplete), missing);
  return std::string();
}

}  // namespace

std::string invalidTriangleText(const SRFFile& model, const char* whose) {
  const std::optional<size_t> at =
      firstInvalidVertexIndex(model.Triangles.data(), model.Triangles.size(), model.NrOfVertices);
  if (!at) return std::string();
  // The position found counts single indices, three to a triangle: position 7 gives 7 / 3 = 2, and
  // triangles are numbered from 0.
  return formatText(failureFormat(Failure::TriangleBeyondVertices), *at / 3, model.Triangles[*at],
                    whose, model.NrOfVertices);
}

SRFFile srfFileFromHost(const HostSRF& record) {
  SRFFile model;
  // A std::string must not be built from a null pointer, so a record without a name gets an empty
  // one.
  const char* name = record.fileName != nullptr ? record.fileName : "";
  ktLogText(name);
  model.FileName = name;
  ktLogText(model.FileName);
  std::string problem = hostSurfaceProblem(record);
  if (!problem.empty()) {
    ktLogText(problem);
    model.Version = kSRFNotObtained;
    model.NotObtained = true;
    // Returns with counts of 0 and no arrays, so nothing of the incomplete record reaches the
    // caller.
    return model;
  }

  model.MeshCenterX = record.meshCenter[0];
  model.MeshCenterY = record.meshCenter[1];
  model.MeshCenterZ = record.meshCenter[2];
  const size_t nV = record.nrOfVertices > 0 ? static_cast<size_t>(record.nrOfVertices) : 0;
  // The vertex arrays stay the host's memory, so the model is usable only as long as the host
  // keeps them in place.
  model.VertexX.borrow(record.vertexX, nV);
  model.VertexY.borrow(record.vertexY, nV);
  model.VertexZ.borrow(record.vertexZ, nV);
  model.NormalX.borrow(record.normalX, nV);
  model.NormalY.borrow(record.normalY, nV);
  model.NormalZ.borrow(record.normalZ, nV);
  model.VertexColors.borrow(record.vertexColors, nV);
  // Three components come from the record, and alpha is set to 1.
  model.ConvexColor = {record.convexColor[0], record.convexColor[1], record.convexColor[2], 1.0f};
  model.ConcaveColor = {record.concaveColor[0], record.concaveColor[1], record.concaveColor[2],
                        1.0f};
  model.Reserved = 0;
  model.NrOfVertices = record.nrOfVertices;
  model.NrOfTriangles = record.nrOfTriangles;
  const size_t nT = record.nrOfTriangles > 0 ? static_cast<size_t>(record.nrOfTriangles) : 0;
  // The earlier check guarantees a non-null pointer whenever there are triangles.
  if (nT > 0) model.Triangles.assign(record.triangles, record.triangles + 3 * nT);
  model.NrOfStripElements = 0;
  // Has to follow the triangles and NrOfVertices, since both are read from the model. A model
  // refused here keeps its arrays and counts, so callers must test NotObtained.
  problem = invalidTriangleText(model, "the current surface");
  if (!problem.empty()) {
    ktLogText(problem);
    model.Version = kSRFNotObtained;
    model.NotObtained = true;
  }
  return model;
}

}  // namespace varnel

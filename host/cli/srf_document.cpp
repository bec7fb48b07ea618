#include <string>

#include "core/file_kinds.h"
#include "host/cli/cli_options.h"
#include "host/cli/dialog_file.h"
#include "host/cli/host_documents.h"
#include "host/stand_in/ardanis_host_srf.h"
#include "srf/srf_codec.h"

namespace varnel_cli {

void openSurfaceDocument(const std::string& path) {
  checkDialogFile(path, varnel::fileKind(varnel::kSRFFileType).extension);
  std::string error;
  if (!ardanis::openSurface(path, error)) {
    throw UsageError("cannot open the surface " + path + ": " + error);
  }
}

namespace {

Shown rgba(const varnel::RGBAColor& c) {
  Shown s = Shown::group();
  s.add("Red", Shown::number(c.red));
  s.add("Green", Shown::number(c.green));
  s.add("Blue", Shown::number(c.blue));
  s.add("Alpha", Shown::number(c.alpha));
  return s;
}

}  // namespace

bool readSurfaceFile(const std::string& path, varnel::SRFFile& m, bool& badTriangle,
                     std::string& problem) {
  const varnel::SRFReadStatus status = varnel::decodeSRFFile(path, m);
  if (status == varnel::SRFReadStatus::UnsupportedVersion) {
    problem = "SRF file version is not supported (only 3.0 to 4.0 are read)";
    return false;
  }
  if (status == varnel::SRFReadStatus::Unreadable) {
    problem = "cannot be read: it ends before what its counts announce, or a count is negative";
    return false;
  }
  badTriangle = status == varnel::SRFReadStatus::InvalidTriangle;
  return true;
}

bool showSurfaceFile(const std::string& path, Shown& s, std::string& problem) {
  varnel::SRFFile m;
  bool badTriangle = false;
  if (!readSurfaceFile(path, m, badTriangle, problem)) return false;
  s.add("Version", Shown::number(m.Version));
  s.add("Reserved", Shown::integer(m.Reserved));
  s.add("NrOfVertices", Shown::integer(m.NrOfVertices));
  s.add("NrOfTriangles", Shown::integer(m.NrOfTriangles));
  s.add("MeshCenterX", Shown::number(m.MeshCenterX));
  s.add("MeshCenterY", Shown::number(m.MeshCenterY));
  s.add("MeshCenterZ", Shown::number(m.MeshCenterZ));
  const size_t n = m.VertexX.size();
  s.add("VertexX", summaryOf(m.VertexX.data(), n));
  s.add("VertexY", summaryOf(m.VertexY.data(), n));
  s.add("VertexZ", summaryOf(m.VertexZ.data(), n));
  s.add("NormalX", summaryOf(m.NormalX.data(), n));
  s.add("NormalY", summaryOf(m.NormalY.data(), n));
  s.add("NormalZ", summaryOf(m.NormalZ.data(), n));
  s.add("ConvexColor", rgba(m.ConvexColor));
  s.add("ConcaveColor", rgba(m.ConcaveColor));
  int64_t convex = 0, concave = 0, direct = 0;
  for (size_t i = 0; i < m.VertexColors.size(); ++i) {
    const int32_t code = m.VertexColors.data()[i];
    (code == 0 ? convex : code == 1 ? concave : direct) += 1;
  }
  Shown& colours = s.add("VertexColors", Shown::group());
  colours.add("Convex", Shown::integer(convex));
  colours.add("Concave", Shown::integer(concave));
  colours.add("Direct", Shown::integer(direct));
  s.add("NeighborCount", Shown::integer(static_cast<int64_t>(m.Neighbors.indices.size())));
  s.add("Triangles", summaryOf(m.Triangles.data(), m.Triangles.size()));
  s.add("NrOfStripElements", Shown::integer(m.NrOfStripElements));
  if (badTriangle) s.add("Problem", Shown::text(kBadTriangleProblem));
  return true;
}

}  // namespace varnel_cli

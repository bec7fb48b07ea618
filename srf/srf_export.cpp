/*
 * Describes a surface as a GIFTI outline of two arrays and exports it to disk. The surface is
 * checked once, before an outline exists; the callbacks then index its arrays without further
 * checks. Each array's values are produced through a sink by a callback that holds only a pointer
 * to the model. The export settles the anatomical structure first, then builds the outline, then
 * writes the label file and the surface file.
 */
#include "srf/srf_export.h"

#include <algorithm>
#include <cstdint>

#include "core/failure_texts.h"
#include "core/output_naming.h"
#include "core/surface_metadata.h"
#include "core/text_format.h"
#include "gifti/gifti_export_write.h"
#include "gifti/gifti_outline_image.h"
#include "hostapi/host_callbacks.h"
#include "srf/curvature_labels.h"
#include "srf/srf_io.h"
#include "srf/srf_report.h"
#include "srf/triangle_indices.h"

namespace varnel {
namespace {

// The GIFTI name of NIfTI transform code 3; readers accept no other spelling.
constexpr const char* kTalairachSpace = "NIFTI_XFORM_TALAIRACH";

// Tests pointer and length separately, so an array that has a length but no data is refused.
bool holds(const VertexArray<float>& values, size_t count) {
  return values.data() != nullptr && values.size() >= count;
}

// The order matters: the counts must be positive before they are cast, and the triangle array long
// enough before its indices are scanned, or the scan would read past its end. Normals and colours
// are not looked at, since the outline does not use them.
bool exportable(const SRFFile& surface) {
  const int32_t nV = surface.NrOfVertices;
  const int32_t nT = surface.NrOfTriangles;
  if (nV <= 0 || nT <= 0) return false;
  const size_t vertices = static_cast<size_t>(nV);
  const size_t indices = 3 * static_cast<size_t>(nT);
  return holds(surface.VertexX, vertices) && holds(surface.VertexY, vertices) &&
         holds(surface.VertexZ, vertices) && surface.Triangles.size() >= indices &&
         !firstInvalidVertexIndex(surface.Triangles.data(), indices, nV);
}

// Vertices interleaved at a time when the coordinates are handed over.
constexpr size_t kVertexPiece = 4096;

// A rows-by-3 array: a vertex's coordinates or a triangle's corners per row.
GiftiArrayOutline threeColumns(int intent, int datatype, int64_t rows, GiftiEncoding encoding) {
  GiftiArrayOutline array;
  array.intent = intent;
  array.datatype = datatype;
  array.numDim = 2;
  // Two triangles give dims 2 and 3, which matches the 6 values their callback puts into the sink.
  array.dims[0] = rows;
  array.dims[1] = 3;
  array.encoding = encoding;
  return array;
}

// A structure given takes the place of the one the name marks.
GiftiArrayOutline pointSetOutline(const SRFFile& surface, GiftiEncoding encoding,
                                  const std::string& structure) {
  GiftiArrayOutline array =
      threeColumns(NIFTI_INTENT_POINTSET, NIFTI_TYPE_FLOAT32, surface.NrOfVertices, encoding);
  const std::string& name = surface.FileName;
  array.metadata = {
      exportedMetadata("AnatomicalStructurePrimary",
                       structure.empty() ? anatomicalStructurePrimaryFromName(name) : structure),
      exportedMetadata("AnatomicalStructureSecondary", anatomicalStructureSecondaryFromName(name)),
      exportedMetadata("GeometricType", geometricTypeFromName(name))};
  GiftiCoordinateSystem talairach;
  talairach.dataspace = kTalairachSpace;
  talairach.xformspace = kTalairachSpace;
  // Ones on the diagonal stand for the identity: both spaces have the same name, so the
  // coordinates need no transformation.
  for (int i = 0; i < 4; ++i) talairach.xform[i][i] = 1.0;
  array.coordinateSystems = {talairach};
  const SRFFile* model = &surface;
  // The model keeps x, y and z in separate arrays while GIFTI wants them vertex by vertex, so they
  // are interleaved through a 48 KiB stack buffer instead of a second full copy. 10,000 vertices
  // go out as pieces of 4096, 4096 and 1808.
  array.values = [model](GiftiValueSink& sink) {
    const size_t nV = static_cast<size_t>(model->NrOfVertices);
    float xyz[3 * kVertexPiece];
    for (size_t first = 0; first < nV; first += kVertexPiece) {
      const size_t n = std::min(kVertexPiece, nV - first);
      for (size_t v = 0; v < n; ++v) {
        // Reads at the vertex's place in the surface and writes at its place in the piece: vertex
        // 4097 is v = 1 of the second piece and fills xyz[3] to xyz[5].
        xyz[3 * v] = model->VertexX[first + v];
        xyz[3 * v + 1] = model->VertexY[first + v];
        xyz[3 * v + 2] = model->VertexZ[first + v];
      }
      if (!sink.put(xyz, 3 * n)) return false;
    }
    return true;
  };
  return array;
}

// The indices already lie three to a triangle, so they are put in a single call. Entries beyond 3
// * NrOfTriangles are left out.
GiftiArrayOutline trianglesOutline(const SRFFile& surface, GiftiEncoding encoding) {
  GiftiArrayOutline array =
      threeColumns(NIFTI_INTENT_TRIANGLE, NIFTI_TYPE_INT32, surface.NrOfTriangles, encoding);
  array.metadata = {exportedMetadata("TopologicalType", topologicalTypeFromName(surface.FileName))};
  const SRFFile* model = &surface;
  array.values = [model](GiftiValueSink& sink) {
    return sink.put(model->Triangles.data(), 3 * static_cast<size_t>(model->NrOfTriangles));
  };
  return array;
}

}  // namespace

std::optional<GiftiOutline> surfaceOutline(const SRFFile& surface, GiftiEncoding encoding,
                                           const std::string& structure) {
  if (!exportable(surface)) return std::nullopt;
  GiftiOutline outline;
  outline.metadata = exportedImageMetadata({}, structure);
  outline.arrayCount = 2;
  const SRFFile* model = &surface;
  // Builds an array's outline when it is asked for: index 0 gives the coordinates, and index 1 the
  // triangles. The structure is captured by value because the callback outlives this function's
  // parameter.
  outline.array = [model, encoding, structure](size_t index) {
    return index == 0 ? pointSetOutline(*model, encoding, structure)
                      : trianglesOutline(*model, encoding);
  };
  return outline;
}

GiftiImagePtr buildSurfaceImage(const SRFFile& surface, const std::string& structure) {
  const std::optional<GiftiOutline> outline =
      surfaceOutline(surface, GiftiEncoding::Ascii, structure);
  return outline ? giftiImageOfOutline(*outline) : nullptr;
}

bool exportSurfaceToGifti(const std::string& path, bool fromFile, bool doBinaryExport,
                          bool doExportColors, GiftiEncoding encoding,
                          const ExportChoices& choices) {
  // DoBinaryExport changes nothing: the encoding is asked for on its own.
  (void)doBinaryExport;
  // Must stay alive until the end of the function, as the outline made below points into it.
  const SRFFile surface = obtainSRFFile(path, fromFile);
  if (surface.NotObtained) return false;
  reportSRFHeader(surface, false, true);

  // A surface that cannot be exported replaces neither file; otherwise the
  // label file comes first, whatever becomes of the surface file.
  std::string structure;
  // Comes before the outline, which takes its copy of the structure when it is made.
  if (!exportedStructure(choices.structure, surface.FileName, structure)) return false;
  const std::optional<GiftiOutline> outline = surfaceOutline(surface, encoding, structure);
  if (!outline) {
    ktLogText(failureFormat(Failure::ExportFailed));
    return false;
  }
  bool result = true;
  // A failed label file does not stop the surface file from being written, but the export still
  // returns false.
  if (doExportColors) result = exportCurvatureColorLabels(surface, structure);

  if (!writeExportedOutline(outline, outputName(surface.FileName, ".surf.gii"))) return false;
  return result;
}

}  // namespace varnel

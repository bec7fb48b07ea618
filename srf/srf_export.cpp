#include "srf/srf_export.h"

#include <algorithm>
#include <cstdint>

#include "core/failure_texts.h"
#include "core/output_naming.h"
#include "core/plugin_version.h"
#include "core/surface_metadata.h"
#include "core/text_format.h"
#include "gifti/gifti_array_shape.h"
#include "gifti/gifti_export_write.h"
#include "hostapi/host_callbacks.h"
#include "srf/curvature_labels.h"
#include "srf/srf_io.h"
#include "srf/srf_report.h"
#include "srf/triangle_indices.h"

namespace varnel {
namespace {

// The GIFTI name of NIfTI transform code 3; readers accept no other spelling.
constexpr const char* kTalairachSpace = "NIFTI_XFORM_TALAIRACH";

bool holds(const VertexArray<float>& values, size_t count) {
  return values.data() != nullptr && values.size() >= count;
}

bool addIdentityTalairachSystem(giiDataArray& array) {
  if (gifti_add_empty_CS(&array) != 0) return false;
  giiCoordSystem& system = *array.coordsys[array.numCS - 1];
  system.dataspace = gifti_strdup(kTalairachSpace);
  system.xformspace = gifti_strdup(kTalairachSpace);
  for (int row = 0; row < 4; ++row) {
    for (int column = 0; column < 4; ++column) {
      system.xform[row][column] = row == column ? 1.0 : 0.0;
    }
  }
  return system.dataspace != nullptr && system.xformspace != nullptr;
}

// Replaces an entry of that name, as the library's replace flag does.
bool describePointSet(giiDataArray& array, const SRFFile& surface, const std::string& structure) {
  shapeAsciiArray(array, NIFTI_INTENT_POINTSET, NIFTI_TYPE_FLOAT32, surface.NrOfVertices, 3);
  const std::string& name = surface.FileName;
  return addGiftiMetadata(
             array.meta, "AnatomicalStructurePrimary",
             structure.empty() ? anatomicalStructurePrimaryFromName(name) : structure) &&
         addGiftiMetadata(array.meta, "AnatomicalStructureSecondary",
                          anatomicalStructureSecondaryFromName(name)) &&
         addGiftiMetadata(array.meta, "GeometricType", geometricTypeFromName(name)) &&
         addIdentityTalairachSystem(array);
}

bool describeTriangles(giiDataArray& array, const SRFFile& surface) {
  shapeAsciiArray(array, NIFTI_INTENT_TRIANGLE, NIFTI_TYPE_INT32, surface.NrOfTriangles, 3);
  return addGiftiMetadata(array.meta, "TopologicalType", topologicalTypeFromName(surface.FileName));
}

void copyCoordinates(const SRFFile& surface, float* xyz) {
  const size_t nV = static_cast<size_t>(surface.NrOfVertices);
  for (size_t v = 0; v < nV; ++v) {
    xyz[3 * v] = surface.VertexX[v];
    xyz[3 * v + 1] = surface.VertexY[v];
    xyz[3 * v + 2] = surface.VertexZ[v];
  }
}

}  // namespace

GiftiImagePtr buildSurfaceImage(const SRFFile& surface, const std::string& structure) {
  const int32_t nV = surface.NrOfVertices;
  const int32_t nT = surface.NrOfTriangles;
  if (nV <= 0 || nT <= 0) return nullptr;
  const size_t vertices = static_cast<size_t>(nV);
  const size_t indices = 3 * static_cast<size_t>(nT);
  if (!holds(surface.VertexX, vertices) || !holds(surface.VertexY, vertices) ||
      !holds(surface.VertexZ, vertices) || surface.Triangles.size() < indices ||
      firstInvalidVertexIndex(surface.Triangles.data(), indices, nV)) {
    return nullptr;
  }
  const int dims[6] = {nV, nT, 1, 1, 1, 1};
  GiftiImagePtr image(gifti_create_image(2, NIFTI_INTENT_POINTSET, NIFTI_TYPE_FLOAT32, 6, dims, 0));
  if (!image) return nullptr;
  image->compressed = 0;
  giiDataArray& points = *image->darray[0];
  giiDataArray& triangles = *image->darray[1];
  if (!addGiftiMetadata(image->meta, "GIFTI plugin version", kPluginVersion) ||
      !describePointSet(points, surface, structure) || !describeTriangles(triangles, surface) ||
      gifti_alloc_DA_data(image.get(), nullptr, 0) != 0 || points.data == nullptr ||
      triangles.data == nullptr || !addStructureMetadata(*image, structure)) {
    return nullptr;
  }
  copyCoordinates(surface, static_cast<float*>(points.data));
  std::copy_n(surface.Triangles.data(), 3 * static_cast<size_t>(nT),
              static_cast<int32_t*>(triangles.data));
  return image;
}

bool exportSurfaceToGifti(const std::string& path, bool fromFile, bool doBinaryExport,
                          bool doExportColors, GiftiEncoding encoding,
                          const ExportChoices& choices) {
  // DoBinaryExport changes nothing: the encoding is asked for on its own.
  (void)doBinaryExport;
  const SRFFile surface = obtainSRFFile(path, fromFile);
  if (surface.NotObtained) return false;
  reportSRFHeader(surface, false, true);

  // A surface that cannot be exported replaces neither file; otherwise the
  // label file comes first, whatever becomes of the surface file.
  std::string structure;
  if (!exportedStructure(choices.structure, surface.FileName, structure)) return false;
  GiftiImagePtr image = buildSurfaceImage(surface, structure);
  if (!image) {
    ktLogText(failureFormat(Failure::ExportFailed));
    return false;
  }
  bool result = true;
  if (doExportColors) result = exportCurvatureColorLabels(surface, structure);

  if (!writeExportedImage(image.get(), outputName(surface.FileName, ".surf.gii"), encoding))
    return false;
  return result;
}

}  // namespace varnel

#include "smp/smp_export.h"

#include <algorithm>
#include <string>

#include "core/code_page.h"
#include "core/output_naming.h"
#include "core/plugin_version.h"
#include "core/text_format.h"
#include "gifti/gifti_array_shape.h"
#include "gifti/gifti_export_write.h"
#include "hostapi/host_callbacks.h"
#include "smp/map_types.h"
#include "smp/smp_io.h"
#include "smp/smp_report.h"

namespace varnel {
namespace {

// The degrees of freedom, then the name other programs show for the map. The
// host's texts are in its code page, Windows-1252; GIFTI's are UTF-8.
bool addMapMetadata(giiDataArray& array, const SMPMap& map) {
  return addGiftiMetadata(array.meta, "intent_p1", formatText("%i", map.DF1)) &&
         addGiftiMetadata(array.meta, "intent_p2", formatText("%i", map.DF2)) &&
         addGiftiMetadata(array.meta, "Name", hostTextToUtf8(map.MapName));
}

}  // namespace

GiftiImagePtr buildSurfaceMapImage(const SMPFile& maps) {
  if (maps.NrOfVertices < 1 || !holdsAllValues(maps)) return nullptr;
  const int dims[1] = {maps.NrOfVertices};
  GiftiImagePtr image(
      gifti_create_image(maps.NrOfMaps, NIFTI_INTENT_TTEST, NIFTI_TYPE_FLOAT32, 1, dims, 0));
  if (!image) return nullptr;
  image->compressed = 0;
  if (!addGiftiMetadata(image->meta, "GIFTI plugin version", kPluginVersion)) return nullptr;
  for (int i = 0; i < maps.NrOfMaps; ++i) {
    const SMPMap& map = maps.Maps[static_cast<size_t>(i)];
    ktLogText(formatText("Adding map number: %d", i + 1));
    giiDataArray& array = *image->darray[i];
    // One dimension: gifticlib's own check refuses the n x 1 form.
    shapeAsciiArray(array, intentOfMapType(map.MapType), NIFTI_TYPE_FLOAT32, maps.NrOfVertices);
    if (!addMapMetadata(array, map)) return nullptr;
  }
  if (maps.NrOfMaps > 0 && gifti_alloc_DA_data(image.get(), nullptr, 0) != 0) return nullptr;
  const size_t vertexCount = static_cast<size_t>(maps.NrOfVertices);
  for (int i = 0; i < maps.NrOfMaps; ++i) {
    giiDataArray& array = *image->darray[i];
    if (array.data == nullptr) return nullptr;
    std::copy_n(maps.Maps[static_cast<size_t>(i)].Data.data(), vertexCount,
                static_cast<float*>(array.data));
  }
  return image;
}

bool exportSurfaceMapsToGifti(const std::string& path, bool fromFile, bool doBinaryExport,
                              GiftiEncoding encoding, const ExportChoices& choices) {
  // DoBinaryExport changes nothing: the encoding is asked for on its own.
  (void)doBinaryExport;
  const SMPFile maps = obtainSMPFile(path, fromFile);
  if (maps.NotObtained) return false;
  reportSMPHeader(maps, false, true);

  std::string structure;
  if (!exportedStructure(choices.structure, maps.FileName, structure)) return false;
  GiftiImagePtr image = buildSurfaceMapImage(maps);
  if (image && !addStructureMetadata(*image, structure)) image.reset();
  const std::string output = outputName(maps.FileName, ".func.gii");
  if (image) ktLogText(output);
  return writeExportedImage(image.get(), output, encoding);
}

}  // namespace varnel

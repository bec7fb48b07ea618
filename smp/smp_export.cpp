/*
 * Exports surface maps to GIFTI by describing the image as an outline whose arrays are produced on
 * demand. exportSurfaceMapsToGifti obtains the maps, logs their header, settles the structure and
 * passes the outline to the writer; buildSurfaceMapImage turns the same outline into an in-memory
 * image. The outline holds pointers into the maps instead of copies, so the maps must stay alive
 * and unchanged while it is in use.
 */
#include "smp/smp_export.h"

#include <algorithm>
#include <string>
#include <vector>

#include "core/code_page.h"
#include "core/output_naming.h"
#include "core/text_format.h"
#include "gifti/gifti_export_write.h"
#include "gifti/gifti_outline_image.h"
#include "hostapi/host_callbacks.h"
#include "smp/map_types.h"
#include "smp/smp_io.h"
#include "smp/smp_report.h"

namespace varnel {
namespace {

std::string degreesOfFreedom(int32_t df) { return formatText("%i", df); }

// The reads below rely on this: Maps has NrOfMaps entries, each with at least NrOfVertices values.
// Zero vertices need their own test because holdsAllValues accepts them.
bool exportable(const SMPFile& maps) { return maps.NrOfVertices >= 1 && holdsAllValues(maps); }

void logMap(int i) { ktLogText(formatText("Adding map number: %d", i + 1)); }

// The degrees of freedom, then the name other programs show for the map. The
// host's texts are in its code page, Windows-1252; GIFTI's are UTF-8.
std::vector<GiftiMetadataEntry> mapMetadata(const SMPMap& map) {
  return {exportedMetadata("intent_p1", degreesOfFreedom(map.DF1)),
          exportedMetadata("intent_p2", degreesOfFreedom(map.DF2)),
          exportedMetadata("Name", hostTextToUtf8(map.MapName))};
}

}  // namespace

std::optional<GiftiOutline> surfaceMapOutline(const SMPFile& maps, GiftiEncoding encoding,
                                              const std::string& structure) {
  if (!exportable(maps)) return std::nullopt;
  // Logged here and not in the array callback, so each map gives one line however often its array
  // is requested.
  for (int i = 0; i < maps.NrOfMaps; ++i) logMap(i);
  GiftiOutline outline;
  outline.metadata = exportedImageMetadata({}, structure);
  outline.arrayCount = static_cast<size_t>(maps.NrOfMaps);
  const SMPFile* model = &maps;
  // Captures the pointer by value, because the parameter itself is gone once the outline has been
  // returned.
  outline.array = [model, encoding](size_t index) {
    const SMPMap& map = model->Maps[index];
    GiftiArrayOutline array;
    array.intent = intentOfMapType(map.MapType);
    array.datatype = NIFTI_TYPE_FLOAT32;
    array.numDim = 1;
    array.dims[0] = model->NrOfVertices;
    array.encoding = encoding;
    array.metadata = mapMetadata(map);
    const size_t vertices = static_cast<size_t>(model->NrOfVertices);
    // The captured reference names the element in Maps, not a local copy, so it stays valid after
    // this callback returns. Resizing Maps would break it.
    array.values = [&map, vertices](GiftiValueSink& sink) {
      return sink.put(map.Data.data(), vertices);
    };
    return array;
  };
  return outline;
}

GiftiImagePtr buildSurfaceMapImage(const SMPFile& maps) {
  const std::optional<GiftiOutline> outline = surfaceMapOutline(maps, GiftiEncoding::Ascii);
  return outline ? giftiImageOfOutline(*outline) : nullptr;
}

bool exportSurfaceMapsToGifti(const std::string& path, bool fromFile, bool doBinaryExport,
                              GiftiEncoding encoding, const ExportChoices& choices) {
  // DoBinaryExport changes nothing: the encoding is asked for on its own.
  (void)doBinaryExport;
  // Kept in a local that lives until the writer returns, as the outline reads from it.
  const SMPFile maps = obtainSMPFile(path, fromFile);
  if (maps.NotObtained) return false;
  // Goes to the log only; no info file is written during an export.
  reportSMPHeader(maps, false, true);

  std::string structure;
  if (!exportedStructure(choices.structure, maps.FileName, structure)) return false;
  const std::optional<GiftiOutline> outline = surfaceMapOutline(maps, encoding, structure);
  const std::string output = outputName(maps.FileName, ".func.gii");
  if (outline) ktLogText(output);
  return writeExportedOutline(outline, output);
}

}  // namespace varnel

/*
 * Turns a mesh time course into a GIFTI outline with one float32 time-series array per volume. The
 * model's counts and values are checked first; the outline then holds closures that fetch a
 * volume's values only when a sink asks for them. The outline is either made into an image or
 * handed to the export writer. The closures share one MTCVolumes, which refers to the model, so
 * the model must stay alive until the last array is written.
 */
#include "mtc/mtc_export.h"

#include <cstdint>
#include <memory>
#include <string>

#include "core/failure_texts.h"
#include "core/file_kinds.h"
#include "core/output_naming.h"
#include "core/text_format.h"
#include "gifti/gifti_export_write.h"
#include "gifti/gifti_outline_image.h"
#include "hostapi/host_callbacks.h"
#include "mtc/mtc_io.h"
#include "mtc/mtc_report.h"
#include "mtc/mtc_volumes.h"

namespace varnel {
namespace {

// gifticlib allocates its arrays before it looks at their size: volumes of no
// vertices are refused before it is asked for any.
bool exportable(const MTCFile& m) {
  const int32_t nV = m.NrOfVertices;
  const int32_t nVol = m.NrOfVolumes;
  // A time course of no volumes passes, with or without vertices, and gives an outline of no
  // arrays.
  if (nV < 0 || nVol < 0 || (nVol > 0 && nV < 1)) return false;
  // mtcVolume gives null for values in the host's table, so the loop below would refuse them;
  // mtcFileViewOfHost has already checked the table's entries.
  if (m.VertexTable != nullptr && m.Data.empty() && m.VolumeViews.empty()) return true;
  for (size_t v = 0; v < static_cast<size_t>(nVol); ++v) {
    if (mtcVolume(m, v) == nullptr) return false;
  }
  return true;
}

std::string timeStep(const MTCFile& m) { return formatText("%f", static_cast<double>(m.TR)); }

void logVolume(int i) { ktLogText(formatText("Adding mesh time course of volume: %d", i + 1)); }

}  // namespace

std::optional<GiftiOutline> timeCourseOutline(const MTCFile& m, GiftiEncoding encoding,
                                              const std::string& structure) {
  if (!exportable(m)) return std::nullopt;
  for (int i = 0; i < m.NrOfVolumes; ++i) logVolume(i);
  GiftiOutline outline;
  outline.metadata = exportedImageMetadata({exportedMetadata("TimeStep", timeStep(m))}, structure);
  outline.arrayCount = static_cast<size_t>(m.NrOfVolumes);
  // Shared, because the closures that use it run after this function has returned.
  auto volumes = std::make_shared<MTCVolumes>(m);
  const size_t vertices = static_cast<size_t>(m.NrOfVertices);
  outline.array = [volumes, vertices, encoding](size_t index) {
    GiftiArrayOutline array;
    array.intent = NIFTI_INTENT_TIME_SERIES;
    array.datatype = NIFTI_TYPE_FLOAT32;
    array.numDim = 1;
    array.dims[0] = static_cast<int64_t>(vertices);
    array.encoding = encoding;
    // Reading the arrays in ascending order lets them reuse the volumes already gathered; a volume
    // without values makes its array fail.
    array.values = [volumes, vertices, index](GiftiValueSink& sink) {
      const float* values = volumes->volume(index);
      return values != nullptr && sink.put(values, vertices);
    };
    return array;
  };
  return outline;
}

GiftiImagePtr buildTimeCourseImage(const MTCFile& m) {
  const std::optional<GiftiOutline> outline = timeCourseOutline(m, GiftiEncoding::Ascii);
  return outline ? giftiImageOfOutline(*outline) : nullptr;
}

bool exportTimeCourseToGifti(const std::string& path, bool fromFile, bool doBinaryExport,
                             GiftiEncoding encoding, const ExportChoices& choices) {
  // DoBinaryExport changes nothing: the encoding is asked for on its own.
  (void)doBinaryExport;
  const MTCFile model = obtainMTCFile(path, fromFile);
  if (model.NotObtained) return false;
  reportMTCHeader(model, false, true);

  std::string suffix = fileKind(kMTCFileType).giftiSuffix;
  if (!choices.timeSeriesSuffix.empty()) {
    // A suffix that is not a GIFTI one ends the export before an output name is made.
    if (!isGiftiSuffix(choices.timeSeriesSuffix)) {
      ktLogText(
          formatText(failureFormat(Failure::NotAGiftiSuffix), choices.timeSeriesSuffix.c_str()));
      ktLogText(failureFormat(Failure::ExportFailed));
      return false;
    }
    suffix = choices.timeSeriesSuffix;
  }
  std::string structure;
  if (!exportedStructure(choices.structure, model.FileName, structure)) return false;
  // The outline reads from the local model, so it is written out before this function returns.
  return writeExportedOutline(timeCourseOutline(model, encoding, structure),
                              outputName(model.FileName, suffix.c_str()));
}

}  // namespace varnel

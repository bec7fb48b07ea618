#include "mtc/mtc_export.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "core/failure_texts.h"
#include "core/file_kinds.h"
#include "core/output_naming.h"
#include "core/plugin_version.h"
#include "core/text_format.h"
#include "gifti/gifti_array_shape.h"
#include "gifti/gifti_export_write.h"
#include "hostapi/host_callbacks.h"
#include "mtc/mtc_io.h"
#include "mtc/mtc_report.h"

namespace varnel {

GiftiImagePtr buildTimeCourseImage(const MTCFile& m) {
  const int32_t nV = m.NrOfVertices;
  const int32_t nVol = m.NrOfVolumes;
  // gifticlib allocates its arrays before it looks at their size: volumes of
  // no vertices are refused here, before it is asked for any.
  if (nV < 0 || nVol < 0 || (nVol > 0 && nV < 1)) return nullptr;
  const size_t vertices = static_cast<size_t>(nV);
  if (m.Data.size() < vertices * static_cast<size_t>(nVol)) return nullptr;

  const int dims[6] = {nV, 1, 1, 1, 1, 1};
  GiftiImagePtr image(
      gifti_create_image(nVol, NIFTI_INTENT_TIME_SERIES, NIFTI_TYPE_FLOAT32, 6, dims, 0));
  if (!image) return nullptr;
  image->numDA = nVol;
  image->compressed = 0;
  if (!addGiftiMetadata(image->meta, "GIFTI plugin version", kPluginVersion) ||
      !addGiftiMetadata(image->meta, "TimeStep", formatText("%f", static_cast<double>(m.TR)))) {
    return nullptr;
  }
  for (int i = 0; i < nVol; ++i) {
    ktLogText(formatText("Adding mesh time course of volume: %d", i + 1));
    giiDataArray& array = *image->darray[i];
    shapeAsciiArray(array, NIFTI_INTENT_TIME_SERIES, NIFTI_TYPE_FLOAT32, nV);
    if (gifti_alloc_DA_data(image.get(), &i, 1) != 0 || array.data == nullptr) return nullptr;
    std::memcpy(array.data, m.Data.data() + static_cast<size_t>(i) * vertices,
                vertices * sizeof(float));
  }
  return image;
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
  GiftiImagePtr image = buildTimeCourseImage(model);
  if (image && !addStructureMetadata(*image, structure)) image.reset();
  return writeExportedImage(image.get(), outputName(model.FileName, suffix.c_str()), encoding);
}

}  // namespace varnel

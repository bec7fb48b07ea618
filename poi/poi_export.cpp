#include "poi/poi_export.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <vector>

#include "core/code_page.h"
#include "core/output_naming.h"
#include "core/plugin_version.h"
#include "core/text_format.h"
#include "gifti/gifti_export_write.h"
#include "gifti/gifti_outline_image.h"
#include "gifti/gifti_text.h"
#include "hostapi/host_callbacks.h"
#include "poi/poi_io.h"
#include "poi/poi_report.h"

namespace varnel {
namespace {

// The vertices of all patches together, or -1 when the lists do not hold
// their counts or a GIFTI dimension could not hold the sum.
int64_t totalVertices(const POIFile& pois) {
  if (pois.NrOfPOIs < 0 || pois.Records.size() != static_cast<size_t>(pois.NrOfPOIs)) return -1;
  int64_t total = 0;
  for (const POIRecord& r : pois.Records) {
    if (r.NrOfVertices < 0 || r.Vertices.size() < static_cast<size_t>(r.NrOfVertices)) return -1;
    total += r.NrOfVertices;
    if (total > std::numeric_limits<int>::max()) return -1;
  }
  return total;
}

std::vector<GiftiMetadataEntry> poiMetadata(const POIFile& pois) {
  return {exportedMetadata("GIFTI plugin version", kPluginVersion),
          exportedMetadata("Corresponding (underlying) Ardanis surface",
                           cp1252ToUtf8(pois.FromMeshFile)),
          exportedMetadata("Number of mesh vertices", std::to_string(pois.NrOfMeshVertices))};
}

float colorLevel(int64_t component) {
  return static_cast<float>(std::clamp<int64_t>(component, 0, 255)) / 255.0f;
}

// Entry i for patch i, named and coloured as the patch is. The host's texts
// are in its code page, Windows-1252; GIFTI's are UTF-8.
std::vector<GiftiLabelEntry> poiLabels(const POIFile& pois) {
  std::vector<GiftiLabelEntry> labels(pois.Records.size());
  for (size_t i = 0; i < labels.size(); ++i) {
    const POIRecord& r = pois.Records[i];
    labels[i].key = static_cast<int32_t>(i);
    labels[i].name = giftiCharacterData(cp1252ToUtf8(r.NameOfPOI));
    const POIColor color = unpackPOIColor(r.ColorOfPOI);
    labels[i].rgba[0] = colorLevel(color.red);
    labels[i].rgba[1] = colorLevel(color.green);
    labels[i].rgba[2] = colorLevel(color.blue);
    labels[i].rgba[3] = 1.0f;
  }
  return labels;
}

}  // namespace

std::optional<GiftiOutline> poiOutline(const POIFile& pois, GiftiEncoding encoding) {
  const int64_t total = totalVertices(pois);
  if (total <= 0) return std::nullopt;
  GiftiOutline outline;
  outline.metadata = poiMetadata(pois);
  outline.labels = poiLabels(pois);
  outline.arrayCount = 2;
  const POIFile* model = &pois;
  outline.array = [model, total, encoding](size_t index) {
    GiftiArrayOutline array;
    array.intent = index == 0 ? NIFTI_INTENT_NODE_INDEX : NIFTI_INTENT_LABEL;
    array.datatype = NIFTI_TYPE_INT32;
    array.numDim = 1;
    array.dims[0] = total;
    array.encoding = encoding;
    const bool nodes = index == 0;
    array.values = [model, nodes](GiftiValueSink& sink) {
      constexpr size_t kPiece = 4096;
      int32_t labels[kPiece];
      for (size_t i = 0; i < model->Records.size(); ++i) {
        const POIRecord& r = model->Records[i];
        const size_t count = static_cast<size_t>(r.NrOfVertices);
        if (nodes) {
          if (!sink.put(r.Vertices.data(), count)) return false;
          continue;
        }
        std::fill_n(labels, std::min(kPiece, count), static_cast<int32_t>(i));
        for (size_t first = 0; first < count; first += kPiece) {
          if (!sink.put(labels, std::min(kPiece, count - first))) return false;
        }
      }
      return true;
    };
    return array;
  };
  return outline;
}

GiftiImagePtr buildPOIImage(const POIFile& pois) {
  const std::optional<GiftiOutline> outline = poiOutline(pois, GiftiEncoding::Ascii);
  return outline ? giftiImageOfOutline(*outline) : nullptr;
}

bool exportPOIToGifti(const std::string& path, bool fromFile, bool doBinaryExport,
                      GiftiEncoding encoding) {
  // DoBinaryExport changes nothing: the encoding is asked for on its own.
  (void)doBinaryExport;
  const POIFile pois = obtainPOIFile(path, fromFile);
  if (pois.NotObtained) return false;
  reportPOIHeader(pois, false, true);

  return writeExportedOutline(poiOutline(pois, encoding),
                              nameWithSuffix(pois.FileName, ".label.gii"));
}

}  // namespace varnel

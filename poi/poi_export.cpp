/*
 * Turns a patch model into a GIFTI label outline, sparse or dense, and writes it to a file. An
 * outline carries finished metadata and label entries, but its arrays are callbacks that hand over
 * values only when a sink asks for them. The sparse callbacks read the patch model itself, while
 * the dense ones share a label vector computed beforehand. Both forms first pass through the same
 * count check, so the later loops index the lists without testing them again.
 */
#include "poi/poi_export.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "core/code_page.h"
#include "core/failure_texts.h"
#include "core/output_naming.h"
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
  // The sign is tested first because a negative count cast to size_t would become a huge number.
  // The record list must match its count exactly, while a vertex list may be longer than its
  // count; only the first NrOfVertices entries are used then.
  if (pois.NrOfPOIs < 0 || pois.Records.size() != static_cast<size_t>(pois.NrOfPOIs)) return -1;
  int64_t total = 0;
  for (const POIRecord& r : pois.Records) {
    if (r.NrOfVertices < 0 || r.Vertices.size() < static_cast<size_t>(r.NrOfVertices)) return -1;
    total += r.NrOfVertices;
    // Tested after each patch, so the 64-bit sum stops soon after passing the limit and cannot
    // itself overflow.
    if (total > std::numeric_limits<int>::max()) return -1;
  }
  return total;
}

// The image metadata of both forms, in this order, the structure last.
std::vector<GiftiMetadataEntry> poiMetadata(const POIFile& pois, const std::string& structure) {
  return exportedImageMetadata(
      {exportedMetadata("Corresponding (underlying) Ardanis surface",
                        hostTextToUtf8(pois.FromMeshFile)),
       exportedMetadata("Number of mesh vertices", std::to_string(pois.NrOfMeshVertices))},
      structure);
}

// Code 16744448 unpacks to 255, 128 and 0, giving 1.0, about 0.502 and 0.0. Codes outside 0 to
// 16777215 unpack to components outside a byte, such as blue -1 for code -1, and the clamp keeps
// these within 0 to 1.
float colorLevel(int64_t component) {
  return static_cast<float>(std::clamp<int64_t>(component, 0, 255)) / 255.0f;
}

// What Workbench names the vertices no label covers.
constexpr const char* kNoPatchLabel = "???";

// Entry i for patch i, named and coloured as the patch is; in the dense form
// entry 0 stands for the vertices in no patch and patch i is entry i + 1. The
// host's texts are in its code page, Windows-1252, but for names the import
// kept in UTF-8; GIFTI's are UTF-8.
std::vector<GiftiLabelEntry> poiLabels(const POIFile& pois, bool dense) {
  const size_t first = dense ? 1 : 0;
  std::vector<GiftiLabelEntry> labels(pois.Records.size() + first);
  if (dense) {
    labels[0].name = kNoPatchLabel;
    // Only red, green and blue are set; the key and the alpha keep the defaults of
    // GiftiLabelEntry, so this entry's key 0 and its transparency depend on them.
    std::fill_n(labels[0].rgba, 3, 1.0f);  // white and transparent
  }
  // The first patch gets key 0 in the sparse form and key 1 in the dense one. These keys must
  // agree with the numbers that poiOutline and denseLabels put into the label arrays.
  for (size_t i = first; i < labels.size(); ++i) {
    const POIRecord& r = pois.Records[i - first];
    labels[i].key = static_cast<int32_t>(i);
    labels[i].name = giftiCharacterData(hostTextToUtf8(r.NameOfPOI));
    const POIColor color = unpackPOIColor(r.ColorOfPOI);
    labels[i].rgba[0] = colorLevel(color.red);
    labels[i].rgba[1] = colorLevel(color.green);
    labels[i].rgba[2] = colorLevel(color.blue);
    labels[i].rgba[3] = 1.0f;
  }
  return labels;
}

// The label of every vertex of the mesh: 0 in no patch, else i + 1 for the
// first patch i that holds it. Null, with `problem` saying why, where
// buildDensePOIImage gives null.
std::shared_ptr<const std::vector<int32_t>> denseLabels(const POIFile& pois, int64_t& overlaps,
                                                        std::string& problem) {
  overlaps = 0;
  if (totalVertices(pois) < 0) {
    problem = failureFormat(Failure::PatchListsShort);
    return nullptr;
  }
  const int32_t mesh = pois.NrOfMeshVertices;
  if (mesh < 1) {
    problem = formatText(failureFormat(Failure::PatchesWithoutMeshSize), mesh);
    return nullptr;
  }
  // Every vertex is checked before the mesh-sized vector is allocated, so the second pass can use
  // vertices as indices directly. The message counts patches from 1.
  for (size_t i = 0; i < pois.Records.size(); ++i) {
    const POIRecord& r = pois.Records[i];
    for (size_t k = 0; k < static_cast<size_t>(r.NrOfVertices); ++k) {
      const int32_t vertex = r.Vertices[k];
      if (vertex < 0 || vertex >= mesh) {
        problem = formatText(failureFormat(Failure::PatchVertexBeyondMesh), vertex,
                             static_cast<int>(i + 1), mesh);
        return nullptr;
      }
    }
  }
  auto labels = std::make_shared<std::vector<int32_t>>(static_cast<size_t>(mesh), 0);
  for (size_t i = 0; i < pois.Records.size(); ++i) {
    const POIRecord& r = pois.Records[i];
    for (size_t k = 0; k < static_cast<size_t>(r.NrOfVertices); ++k) {
      int32_t& at = (*labels)[static_cast<size_t>(r.Vertices[k])];
      // Zero means not yet labelled, which is why patches are stored as i + 1. A vertex repeated
      // within one patch is no overlap. One held by patches 0, 2 and 3 keeps label 1 and adds 2 to
      // overlaps, so the count is of extra memberships, not of distinct vertices.
      if (at == 0) {
        at = static_cast<int32_t>(i + 1);
      } else if (at != static_cast<int32_t>(i + 1)) {
        ++overlaps;
      }
    }
  }
  return labels;
}

}  // namespace

std::optional<GiftiOutline> poiOutline(const POIFile& pois, GiftiEncoding encoding,
                                       const std::string& structure) {
  const int64_t total = totalVertices(pois);
  // Covers both -1 for inconsistent lists and 0 for patches without a vertex.
  if (total <= 0) return std::nullopt;
  GiftiOutline outline;
  outline.metadata = poiMetadata(pois, structure);
  outline.labels = poiLabels(pois, false);
  outline.arrayCount = 2;
  // The callbacks keep this pointer rather than a copy, so the model must neither move nor change
  // until the arrays are written.
  const POIFile* model = &pois;
  // Both arrays declare the same length and walk the patches in the same order, which keeps entry
  // n of the labels paired with entry n of the node indices.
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
        // The buffer is filled once per patch and put repeatedly, since all labels of a patch are
        // equal. A patch of 10000 vertices goes out as 4096, 4096 and 1808 values, without a label
        // vector as long as the vertex list.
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

std::optional<GiftiOutline> densePOIOutline(const POIFile& pois, GiftiEncoding encoding,
                                            int64_t& overlaps, std::string& problem,
                                            const std::string& structure) {
  std::shared_ptr<const std::vector<int32_t>> labels = denseLabels(pois, overlaps, problem);
  if (!labels) return std::nullopt;
  GiftiOutline outline;
  outline.metadata = poiMetadata(pois, structure);
  outline.labels = poiLabels(pois, true);
  outline.arrayCount = 1;
  // The captured shared pointer keeps the labels alive as long as a callback exists, so these
  // values no longer depend on pois. The index is ignored because there is just one array.
  outline.array = [labels, encoding](size_t) {
    GiftiArrayOutline array;
    array.intent = NIFTI_INTENT_LABEL;
    array.datatype = NIFTI_TYPE_INT32;
    array.numDim = 1;
    array.dims[0] = static_cast<int64_t>(labels->size());
    array.encoding = encoding;
    array.values = [labels](GiftiValueSink& sink) {
      return sink.put(labels->data(), labels->size());
    };
    return array;
  };
  return outline;
}

GiftiImagePtr buildDensePOIImage(const POIFile& pois, int64_t& overlaps, std::string& problem) {
  const std::optional<GiftiOutline> outline =
      densePOIOutline(pois, GiftiEncoding::Ascii, overlaps, problem);
  return outline ? giftiImageOfOutline(*outline) : nullptr;
}

bool exportPOIToGifti(const std::string& path, bool fromFile, bool doBinaryExport,
                      GiftiEncoding encoding, const ExportChoices& choices) {
  // DoBinaryExport changes nothing: the encoding is asked for on its own.
  (void)doBinaryExport;
  // This model has to live until writeExportedOutline returns, because a sparse outline reads its
  // vertex lists during the write.
  const POIFile pois = obtainPOIFile(path, fromFile);
  if (pois.NotObtained) return false;
  reportPOIHeader(pois, false, true);

  std::string structure;
  // Settled before the outline is built because the structure goes into its metadata; a false
  // result ends the export here.
  if (!exportedStructure(choices.structure, pois.FileName, structure)) return false;
  std::optional<GiftiOutline> outline;
  if (choices.denseLabels) {
    int64_t overlaps = 0;
    std::string problem;
    outline = densePOIOutline(pois, encoding, overlaps, problem, structure);
    // A problem comes with an empty outline, which is still passed to writeExportedOutline, whose
    // result becomes the result of the export.
    if (!problem.empty()) ktLogText(problem);
    if (overlaps > 0) {
      ktLogText(
          formatText("Vertices lie in more than one patch (%lld times): each is labelled "
                     "with the first of them.",
                     static_cast<long long>(overlaps)));
    }
  } else {
    outline = poiOutline(pois, encoding, structure);
  }
  return writeExportedOutline(outline, outputName(pois.FileName, ".label.gii"));
}

}  // namespace varnel

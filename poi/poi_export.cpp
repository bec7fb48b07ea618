#include "poi/poi_export.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <vector>

#include "core/code_page.h"
#include "core/failure_texts.h"
#include "core/output_naming.h"
#include "core/plugin_version.h"
#include "core/text_format.h"
#include "gifti/gifti_array_shape.h"
#include "gifti/gifti_export_write.h"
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

float colorLevel(int64_t component) {
  return static_cast<float>(std::clamp<int64_t>(component, 0, 255)) / 255.0f;
}

// What Workbench names the vertices no label covers.
constexpr const char* kNoPatchLabel = "???";

// Entry i for patch i, named and coloured as the patch is; in the dense form
// entry 0 stands for the vertices in no patch and patch i is entry i + 1. The
// host's texts are in its code page, Windows-1252, but for names the import
// kept in UTF-8; GIFTI's are UTF-8.
bool setLabelTable(const POIFile& pois, giiLabelTable& table, bool dense = false) {
  const size_t first = dense ? 1 : 0;
  const size_t n = pois.Records.size() + first;
  std::vector<int> keys(n);
  std::vector<std::string> names(n);
  std::vector<char*> labels(n);
  std::vector<float> rgba(4 * n);
  if (dense) {
    names[0] = kNoPatchLabel;
    labels[0] = names[0].data();
    std::fill_n(rgba.begin(), 3, 1.0f);  // white and transparent
  }
  for (size_t i = first; i < n; ++i) {
    const POIRecord& r = pois.Records[i - first];
    keys[i] = static_cast<int>(i);
    names[i] = giftiCharacterData(hostTextToUtf8(r.NameOfPOI));
    labels[i] = names[i].data();
    const POIColor color = unpackPOIColor(r.ColorOfPOI);
    rgba[4 * i] = colorLevel(color.red);
    rgba[4 * i + 1] = colorLevel(color.green);
    rgba[4 * i + 2] = colorLevel(color.blue);
    rgba[4 * i + 3] = 1.0f;
  }
  giiLabelTable source{};
  source.length = static_cast<int>(n);
  source.key = keys.data();
  source.label = labels.data();
  source.rgba = rgba.data();
  return gifti_copy_LabelTable(&table, &source) == 0;
}

// The image metadata of both forms, in this order.
bool addPatchMetadata(gifti_image& image, const POIFile& pois) {
  return addGiftiMetadata(image.meta, "GIFTI plugin version", kPluginVersion) &&
         addGiftiMetadata(image.meta, "Corresponding (underlying) Ardanis surface",
                          hostTextToUtf8(pois.FromMeshFile)) &&
         addGiftiMetadata(image.meta, "Number of mesh vertices",
                          std::to_string(pois.NrOfMeshVertices));
}

}  // namespace

GiftiImagePtr buildPOIImage(const POIFile& pois) {
  const int64_t total = totalVertices(pois);
  if (total <= 0) return nullptr;
  const int n = static_cast<int>(total);
  const int dims[1] = {n};
  GiftiImagePtr image(gifti_create_image(2, NIFTI_INTENT_LABEL, NIFTI_TYPE_INT32, 1, dims, 0));
  if (!image) return nullptr;
  image->compressed = 0;
  giiDataArray& nodes = *image->darray[0];
  giiDataArray& labels = *image->darray[1];
  shapeAsciiArray(nodes, NIFTI_INTENT_NODE_INDEX, NIFTI_TYPE_INT32, n);
  shapeAsciiArray(labels, NIFTI_INTENT_LABEL, NIFTI_TYPE_INT32, n);
  if (!addPatchMetadata(*image, pois) || gifti_alloc_DA_data(image.get(), nullptr, 0) != 0 ||
      nodes.data == nullptr || labels.data == nullptr || !setLabelTable(pois, image->labeltable)) {
    return nullptr;
  }
  int32_t* node = static_cast<int32_t*>(nodes.data);
  int32_t* label = static_cast<int32_t*>(labels.data);
  for (size_t i = 0; i < pois.Records.size(); ++i) {
    const POIRecord& r = pois.Records[i];
    const size_t count = static_cast<size_t>(r.NrOfVertices);
    node = std::copy_n(r.Vertices.data(), count, node);
    label = std::fill_n(label, count, static_cast<int32_t>(i));
  }
  return image;
}

GiftiImagePtr buildDensePOIImage(const POIFile& pois, int64_t& overlaps, std::string& problem) {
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
  const int dims[1] = {mesh};
  GiftiImagePtr image(gifti_create_image(1, NIFTI_INTENT_LABEL, NIFTI_TYPE_INT32, 1, dims, 0));
  if (!image) return nullptr;
  image->compressed = 0;
  giiDataArray& labels = *image->darray[0];
  shapeAsciiArray(labels, NIFTI_INTENT_LABEL, NIFTI_TYPE_INT32, mesh);
  // gifticlib's arrays start as zeros: every vertex in no patch.
  if (!addPatchMetadata(*image, pois) || gifti_alloc_DA_data(image.get(), nullptr, 0) != 0 ||
      labels.data == nullptr || !setLabelTable(pois, image->labeltable, true)) {
    return nullptr;
  }
  int32_t* label = static_cast<int32_t*>(labels.data);
  for (size_t i = 0; i < pois.Records.size(); ++i) {
    const POIRecord& r = pois.Records[i];
    for (size_t k = 0; k < static_cast<size_t>(r.NrOfVertices); ++k) {
      int32_t& at = label[r.Vertices[k]];
      if (at == 0) {
        at = static_cast<int32_t>(i + 1);
      } else if (at != static_cast<int32_t>(i + 1)) {
        ++overlaps;
      }
    }
  }
  return image;
}

bool exportPOIToGifti(const std::string& path, bool fromFile, bool doBinaryExport,
                      GiftiEncoding encoding, const ExportChoices& choices) {
  // DoBinaryExport changes nothing: the encoding is asked for on its own.
  (void)doBinaryExport;
  const POIFile pois = obtainPOIFile(path, fromFile);
  if (pois.NotObtained) return false;
  reportPOIHeader(pois, false, true);

  std::string structure;
  if (!exportedStructure(choices.structure, pois.FileName, structure)) return false;
  GiftiImagePtr image;
  if (choices.denseLabels) {
    int64_t overlaps = 0;
    std::string problem;
    image = buildDensePOIImage(pois, overlaps, problem);
    if (!problem.empty()) ktLogText(problem);
    if (overlaps > 0) {
      ktLogText(
          formatText("Vertices lie in more than one patch (%lld times): each is labelled "
                     "with the first of them.",
                     static_cast<long long>(overlaps)));
    }
  } else {
    image = buildPOIImage(pois);
  }
  if (image && !addStructureMetadata(*image, structure)) image.reset();
  return writeExportedImage(image.get(), outputName(pois.FileName, ".label.gii"), encoding);
}

}  // namespace varnel

/*
 * Turns a GIFTI label image into a .poi file and, on request, loads that file into the host. The
 * patches are taken from the image first, then the size of their mesh is settled from the best
 * source at hand, and node indices are checked against it when it comes from a surface. Names are
 * then made fit for the text format, and only after that is the model filled and written.
 */
#include "poi/poi_import.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

#include "core/failure_texts.h"
#include "core/file_kinds.h"
#include "core/output_naming.h"
#include "core/text_format.h"
#include "gifti/gifti_metadata.h"
#include "hostapi/file_dialog.h"
#include "hostapi/host_callbacks.h"
#include "poi/gifti_poi_input.h"
#include "poi/label_patches.h"
#include "poi/poi_io.h"
#include "poi/poi_report.h"
#include "srf/srf_io.h"

namespace varnel {
namespace {

struct MeshVertexCount {
  int32_t count = 0;
  bool fromSurface = false;  // the count is a surface's, so node indices must lie below it
};

// The mesh size the patch export wrote into the file, when it is a whole
// number that holds every node index; logged either way when there is one.
std::optional<int32_t> meshVertexCountOfFile(const gifti_image& image,
                                             const std::vector<int32_t>& nodes) {
  const char* text = giftiMetadataValue(image.meta, "Number of mesh vertices");
  if (text == nullptr) return std::nullopt;
  // The smallest mesh that holds every node is the highest index plus one, taken in 64 bits
  // because index 2147483647 would overflow. For nodes 0, 5 and 9 it is 10, so "10" is accepted
  // while "9" and "10.5" are refused.
  int64_t least = 0;
  for (int32_t node : nodes) least = std::max<int64_t>(least, int64_t{node} + 1);
  const std::optional<double> value = decimalNumber(text);
  // The upper bound also keeps the later cast to int32_t defined.
  if (!value || *value != std::trunc(*value) || *value < static_cast<double>(least) ||
      *value > std::numeric_limits<int32_t>::max()) {
    ktLogText(
        formatText("The file's \"Number of mesh vertices\", '%s', is no count of at least "
                   "%lld vertices.",
                   text, static_cast<long long>(least)));
    return std::nullopt;
  }
  const int32_t count = static_cast<int32_t>(*value);
  ktLogText(formatText("Number of mesh vertices: %i, as the file's metadata gives it.", count));
  return count;
}

MeshVertexCount determineMeshVertexCount(const gifti_image& image, const POILabelData& data) {
  ktLogText("Determine number of mesh vertices...");
  if (!data.sparse) {
    ktLogText(
        formatText("Number of mesh vertices equal to number of POI nodes: %i", data.labelCount));
    return {data.labelCount, false};
  }
  // Sparse data names only some vertices, so the size must come from elsewhere: the host's current
  // surface, then a file the user picks, then the image's metadata, and last the number of labels.
  HostSRF current{};
  if (ktGetCurrentSRF(&current) != 0) {
    ktLogText(formatText(
        "Number of mesh vertices: %i. Please note that it is assumed that the imported POI "
        "belongs to the currently opened surface file.\nIf the files do not belong together, "
        "the location of the POI be incorrect.",
        current.nrOfVertices));
    return {current.nrOfVertices, true};
  }
  const std::optional<std::string> chosen =
      askForFile("Please select the Ardanis surface file where this POI belongs to",
                 fileKind(kSRFFileType).filter, kExportFileNameBufferSize);
  // A cancelled dialog and a surface that cannot be read both fall through to the metadata.
  if (chosen) {
    const SRFFile surface = obtainSRFFile(*chosen, true);
    if (!surface.NotObtained) {
      ktLogText(formatText("Number of mesh vertices: %i", surface.NrOfVertices));
      return {surface.NrOfVertices, true};
    }
  }
  // Neither the host nor the user knows the surface: the file may.
  if (const std::optional<int32_t> count = meshVertexCountOfFile(image, data.nodes)) {
    return {*count, false};
  }
  ktLogText(failureFormat(Failure::MeshVertexCountUnknown));
  return {data.labelCount, false};
}

// The first node index that a surface of `count` vertices does not have, if any.
std::optional<int32_t> indexBeyond(const std::vector<int32_t>& nodes, int32_t count) {
  for (int32_t node : nodes) {
    // Indices start at 0, so a surface of 100 vertices ends at 99 and node 100 is already beyond
    // it.
    if (node >= count) return node;
  }
  return std::nullopt;
}

}  // namespace

bool importPOIFromGifti(const gifti_image& image, const std::string& path, bool printToLogtab,
                        bool openInHost) {
  if (!hasLabelArray(image)) {
    ktMessageBox(failureFormat(Failure::NoLabelData));
    return false;
  }
  POILabelData data;
  std::string problem;
  if (!patchesFromImage(image, data, problem)) {
    ktLogText(formatText(failureFormat(Failure::LabelsNotImported), problem.c_str()));
    return false;
  }

  const MeshVertexCount mesh = determineMeshVertexCount(image, data);
  // Other counts skip this test: one from the metadata has already been compared with the highest
  // node.
  if (mesh.fromSurface) {
    if (const std::optional<int32_t> beyond = indexBeyond(data.nodes, mesh.count)) {
      ktMessageBox(
          formatText(failureFormat(Failure::LabelVertexBeyondSurface), *beyond, mesh.count));
      return false;
    }
  }

  if (!namesToHostCodePage(data.patches)) {
    ktLogText(
        "Patch names written in UTF-8: not every name has its characters in the host's code "
        "page (Windows-1252).");
  }
  // The .poi writer refuses a text with a control character, so one such name would otherwise keep
  // the whole file from being written.
  if (blankControlCharacters(data.patches)) {
    ktLogText("Line ends, tabs and other control characters in patch names written as blanks.");
  }

  POIFile pois;
  pois.FileVersion = 2;
  pois.NrOfMeshVertices = mesh.count;
  // The count is taken before the records are moved out, since data.patches no longer holds them
  // afterwards. It must equal the number of records for the model to be writable.
  pois.NrOfPOIs = static_cast<int32_t>(data.patches.size());
  pois.NrOfPOIMTCs = 0;
  pois.FileName = outputName(path, ".poi");
  pois.Records = std::move(data.patches);

  if (!writePOIFile(pois)) {
    ktLogText(formatText(failureFormat(Failure::FileNotSaved), "POI", pois.FileName.c_str()));
    return false;
  }
  ktLogText(formatText("POI saved as:\n%s", pois.FileName.c_str()));
  if (printToLogtab) reportPOIHeader(pois, false, true);
  // The host loads the file just written, so this has to follow the write. A failed load only
  // shows a message; the import still succeeds because the file exists.
  if (openInHost && ktLoadPOIs(pois.FileName.c_str()) == 0) {
    ktMessageBox(failureFormat(Failure::PatchesNotLoaded));
  }
  return true;
}

}  // namespace varnel

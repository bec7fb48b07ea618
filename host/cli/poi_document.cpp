#include <algorithm>
#include <string>
#include <vector>

#include "core/code_page.h"
#include "core/file_kinds.h"
#include "host/cli/cli_options.h"
#include "host/cli/dialog_file.h"
#include "host/cli/host_documents.h"
#include "host/cli/host_kinds.h"
#include "host/stand_in/ardanis_host_poi.h"
#include "poi/gifti_poi_input.h"
#include "poi/poi_codec.h"

namespace varnel_cli {

void openPatchesDocument(const std::string& path) {
  checkDialogFile(path, varnel::fileKind(varnel::kPOIFileType).extension);
  std::string error;
  if (!ardanis::loadPatches(path, error)) {
    throw UsageError("cannot load the patches " + path + ": " + error);
  }
}

namespace {

// Adds one entry to patches and one to vertices for each record, so an index means the same patch
// in both. It appends without clearing, so the caller passes an empty list.
void listPatches(const std::vector<varnel::POIRecord>& records, ViewPatchList& list) {
  for (const varnel::POIRecord& record : records) {
    ViewPatch patch;
    patch.name = varnel::hostTextToUtf8(record.NameOfPOI);
    const varnel::POIColor c = varnel::unpackPOIColor(record.ColorOfPOI);
    // Clamps before narrowing: 300 becomes 255 and -5 becomes 0, where a bare cast would wrap them
    // to 44 and 251.
    auto byte = [](int64_t v) { return static_cast<uint8_t>(std::clamp<int64_t>(v, 0, 255)); };
    patch.colour = {byte(c.red), byte(c.green), byte(c.blue)};
    patch.vertexCount = static_cast<int64_t>(record.Vertices.size());
    list.patches.push_back(std::move(patch));
    list.vertices.push_back(record.Vertices.values());
  }
}

// Read as `varnel show` and `varnel view` read it.
bool readPatchesFile(const std::string& path, varnel::POIFile& m, std::string& problem) {
  if (!varnel::decodePOIFile(path, m)) {
    problem =
        "cannot be read: it ends early, or holds a word where a number belongs or an "
        "impossible count";
    return false;
  }
  return true;
}

}  // namespace

// The counts are shown as the file states them, while the summary of the vertices uses the number
// actually held. Colours go on as unpacked, without the clamping done for a view.
bool showPatchesFile(const std::string& path, Shown& s, std::string& problem) {
  varnel::POIFile m;
  if (!readPatchesFile(path, m, problem)) return false;
  s.add("FileVersion", Shown::integer(m.FileVersion));
  s.add("FromMeshFile", Shown::hostText(m.FromMeshFile));
  s.add("NrOfMeshVertices", Shown::integer(m.NrOfMeshVertices));
  s.add("NrOfPOIs", Shown::integer(m.NrOfPOIs));
  Shown& pois = s.add("POIs", Shown::list());
  for (const varnel::POIRecord& r : m.Records) {
    Shown& f = pois.append(Shown::group());
    f.add("NameOfPOI", Shown::hostText(r.NameOfPOI));
    f.add("InfoTextFile", Shown::hostText(r.InfoTextFile));
    const varnel::POIColor c = varnel::unpackPOIColor(r.ColorOfPOI);
    f.add("ColorOfPOI", rgbColour(c.red, c.green, c.blue));
    f.add("LabelVertex", Shown::integer(r.LabelVertex));
    f.add("NrOfVertices", Shown::integer(r.NrOfVertices));
    f.add("Vertices", summaryOf(r.Vertices.data(), r.Vertices.size()));
  }
  s.add("NrOfPOIMTCs", Shown::integer(m.NrOfPOIMTCs));
  return true;
}

bool viewPatchesFile(const std::string& path, ViewPatchList& list, std::string& problem) {
  varnel::POIFile m;
  // The list is touched only after the file has been decoded, so a failure leaves it as it was.
  if (!readPatchesFile(path, m, problem)) return false;
  list.file = path;
  list.vertexCount = m.NrOfMeshVertices;
  listPatches(m.Records, list);
  return true;
}

bool viewPatchesImage(const gifti_image& image, ViewPatchList& list, std::string& problem) {
  varnel::POILabelData data;
  if (!varnel::patchesFromImage(image, data, problem)) return false;
  // Labels without node indices are one per vertex of the surface.
  list.byNodes = data.sparse;
  // This is the number of labels, which can be taken as the surface's vertex count only when
  // byNodes is false.
  list.vertexCount = data.labelCount;
  listPatches(data.patches, list);
  return true;
}

const HostKindRow& poiHostKind() {
  static const HostKindRow row{
      varnel::kPOIFileType,
      "--poi",
      "load patches of interest onto it",
      openPatchesDocument,
      showPatchesFile,
      [](const std::string& path, ViewInput& in, std::vector<std::string>&, std::string& problem) {
        // Starts from a fresh list, since listPatches appends. It stays set even when reading
        // fails, so the returned value decides whether it may be used.
        in.patches.emplace();
        return viewPatchesFile(path, *in.patches, problem);
      },
      nullptr};
  return row;
}

}  // namespace varnel_cli

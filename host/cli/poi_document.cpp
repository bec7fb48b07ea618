#include <string>

#include "core/file_kinds.h"
#include "host/cli/cli_options.h"
#include "host/cli/dialog_file.h"
#include "host/cli/host_documents.h"
#include "host/stand_in/ardanis_host_poi.h"
#include "poi/poi_codec.h"

namespace varnel_cli {

void openPatchesDocument(const std::string& path) {
  checkDialogFile(path, varnel::fileKind(varnel::kPOIFileType).extension);
  std::string error;
  if (!ardanis::loadPatches(path, error)) {
    throw UsageError("cannot load the patches " + path + ": " + error);
  }
}

bool showPatchesFile(const std::string& path, Shown& s, std::string& problem) {
  varnel::POIFile m;
  if (!varnel::decodePOIFile(path, m)) {
    problem =
        "cannot be read: it ends early, or holds a word where a number belongs or an "
        "impossible count";
    return false;
  }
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

}  // namespace varnel_cli

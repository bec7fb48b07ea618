/*
 * Looks names up in one fixed table of structures and derives a structure from a file name. The
 * membership test and the joined list both read that table, so an entry added there is accepted
 * and listed without further changes. The derivation tries its clues in a fixed order and the
 * first that fits wins, so reordering them changes the result for names that carry several.
 */
#include "core/anatomical_structures.h"

#include "core/surface_metadata.h"

namespace varnel {
namespace {

// As `wb_command -set-structure` writes them; its "Invalid" names none.
const char* const kWorkbenchStructures[] = {
    "CortexLeft",
    "CortexRight",
    "Cerebellum",
    "AccumbensLeft",
    "AccumbensRight",
    "AllGreyMatter",
    "AllWhiteMatter",
    "AmygdalaLeft",
    "AmygdalaRight",
    "BrainStem",
    "CaudateLeft",
    "CaudateRight",
    "CerebellarWhiteMatterLeft",
    "CerebellarWhiteMatterRight",
    "CerebellumLeft",
    "CerebellumRight",
    "CerebralWhiteMatterLeft",
    "CerebralWhiteMatterRight",
    "Cortex",
    "DiencephalonVentralLeft",
    "DiencephalonVentralRight",
    "HippocampusLeft",
    "HippocampusRight",
    "Other",
    "OtherGreyMatter",
    "OtherWhiteMatter",
    "PallidumLeft",
    "PallidumRight",
    "PutamenLeft",
    "PutamenRight",
    "ThalamusLeft",
    "ThalamusRight",
};

// Cuts after the last slash of either kind on any platform; a path that ends in a slash gives an
// empty name.
std::string fileNameOf(const std::string& path) {
  const size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A BIDS entity stands between "_" (or the start) and "_" or "." (or the end).
bool hasEntity(const std::string& name, const std::string& entity) {
  // A rejected hit moves the search on by one byte: in "xhemi-L_hemi-L.gii" the hit at 1 fails on
  // the "x" before it, and the one at 8 counts.
  for (size_t at = name.find(entity); at != std::string::npos; at = name.find(entity, at + 1)) {
    const size_t end = at + entity.size();
    const bool starts = at == 0 || name[at - 1] == '_';
    const bool ends = end == name.size() || name[end] == '_' || name[end] == '.';
    if (starts && ends) return true;
  }
  return false;
}

}  // namespace

bool isWorkbenchStructure(const std::string& name) {
  for (const char* known : kWorkbenchStructures) {
    if (name == known) return true;
  }
  return false;
}

std::string workbenchStructureNames(const char* separator) {
  std::string names;
  for (const char* known : kWorkbenchStructures) {
    if (!names.empty()) names += separator;
    names += known;
  }
  return names;
}

std::string structureFromFileName(const std::string& path) {
  const std::string name = fileNameOf(path);
  const std::string marked = anatomicalStructurePrimaryFromName(name);
  if (isWorkbenchStructure(marked)) return marked;
  if (hasEntity(name, "hemi-L")) return "CortexLeft";
  if (hasEntity(name, "hemi-R")) return "CortexRight";
  // rfind from position 0 can match only there, so "sub.lh.white" gives no side.
  if (name.rfind("lh.", 0) == 0) return "CortexLeft";
  if (name.rfind("rh.", 0) == 0) return "CortexRight";
  return "";
}

}  // namespace varnel

#pragma once
#include <string>

namespace varnel {

// The anatomical structures Workbench knows, by the names it writes as
// "AnatomicalStructurePrimary" (CortexLeft, CortexRight, Cerebellum, ...).
bool isWorkbenchStructure(const std::string& name);
// All of them, joined by `separator`.
std::string workbenchStructureNames(const char* separator);

// The value of an export's structure choice that takes it from the input's name.
inline constexpr const char* kStructureFromName = "auto";

// The structure an input's file name marks, its folders left out: the first
// primary-structure marker of a surface's name ("_LH", "_RH") when it names
// one Workbench knows, else the BIDS entity "hemi-L" or "hemi-R", else
// FreeSurfer's "lh." or "rh." at the start. Empty when there is none.
std::string structureFromFileName(const std::string& path);

}  // namespace varnel

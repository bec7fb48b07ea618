#pragma once
#include <string>

namespace varnel {

// What an export writes beyond its plain form, from parameters the host never
// sends: empty or false, as a host that does not know them answers, is the
// plain form.
// The host parameters that carry them.
inline constexpr const char* kStructureParameter = "VarnelStructure";
inline constexpr const char* kDenseLabelsParameter = "VarnelDenseLabels";
inline constexpr const char* kTimeSeriesSuffixParameter = "VarnelTimeSeriesSuffix";

struct ExportChoices {
  std::string structure;         // "AnatomicalStructurePrimary" of every output, or "auto"
  bool denseLabels = false;      // patches: one label per vertex of the mesh
  std::string timeSeriesSuffix;  // empty: the time course's own
};

}  // namespace varnel

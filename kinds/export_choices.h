#pragma once
#include <string>

#include "core/varnel_parameters.h"

namespace varnel {

// What an export writes beyond its plain form, from parameters the host never
// sends (kStructureParameter, kDenseLabelsParameter, kTimeSeriesSuffixParameter):
// empty or false, as a host that does not know them answers, is the plain form.

struct ExportChoices {
  std::string structure;         // "AnatomicalStructurePrimary" of every output, or "auto"
  bool denseLabels = false;      // patches: one label per vertex of the mesh
  std::string timeSeriesSuffix;  // empty: the time course's own
};

}  // namespace varnel

/*
 * Hands out volumes in place where the model holds them by volume, and otherwise gathers a run of
 * them from the vertex table.
 */
#include "mtc/mtc_volumes.h"

#include <algorithm>

#include "core/value_transpose.h"

namespace varnel {

// With 40000 vertices a volume takes 160000 bytes, so 26 fit in 4194304; a volume larger than that
// still gives 1.
MTCVolumes::MTCVolumes(const MTCFile& model)
    : model_(model),
      vertices_(model.NrOfVertices > 0 ? static_cast<size_t>(model.NrOfVertices) : 0),
      volumes_(model.NrOfVolumes > 0 ? static_cast<size_t>(model.NrOfVolumes) : 0),
      perGather_(
          std::max<size_t>(1, kGatheredBytes / (sizeof(float) * std::max<size_t>(vertices_, 1)))) {}

const float* MTCVolumes::volume(size_t v) {
  if (model_.VertexTable == nullptr || !model_.Data.empty() || !model_.VolumeViews.empty()) {
    return mtcVolume(model_, v);
  }
  if (v >= volumes_) return nullptr;
  // The new run starts at v, so ascending calls gather each volume once.
  if (v < first_ || v >= first_ + held_) {
    first_ = v;
    held_ = std::min(perGather_, volumes_ - v);
    gathered_.resize(held_ * vertices_);
    rowsToColumns(model_.VertexTable, first_, held_, 0, vertices_,
                  columnStarts(gathered_.data(), held_, vertices_).data());
  }
  return gathered_.data() + (v - first_) * vertices_;
}

}  // namespace varnel

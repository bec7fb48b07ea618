#include "mtc/mtc_volumes.h"

#include <algorithm>

namespace varnel {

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
  if (v < first_ || v >= first_ + held_) {
    first_ = v;
    held_ = std::min(perGather_, volumes_ - v);
    gathered_.resize(held_ * vertices_);
    const float* const* table = model_.VertexTable;
    for (size_t k = 0; k < vertices_; ++k) {
      const float* values = table[k] + first_;
      for (size_t i = 0; i < held_; ++i) gathered_[i * vertices_ + k] = values[i];
    }
  }
  return gathered_.data() + (v - first_) * vertices_;
}

}  // namespace varnel

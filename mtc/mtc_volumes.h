#pragma once
#include <cstddef>
#include <vector>

#include "mtc/mtc_file.h"

namespace varnel {

// The values of a model's volumes, one volume after another, wherever the
// model holds them. Volumes held volume by volume are handed out where they
// are; from the host's vertex-major table a few volumes are gathered at a
// time into a buffer of at most kGatheredBytes, each vertex's values read a
// cache line at a time, so that no copy of the whole time course is made.
class MTCVolumes {
 public:
  static constexpr size_t kGatheredBytes = size_t{4} << 20;

  explicit MTCVolumes(const MTCFile& model);

  // NrOfVertices values of volume v, valid until the next call; null past
  // the model's volumes.
  const float* volume(size_t v);

 private:
  const MTCFile& model_;
  size_t vertices_;
  size_t volumes_;
  size_t perGather_;
  size_t first_ = 0;  // the first volume in gathered_
  size_t held_ = 0;   // volumes in gathered_
  std::vector<float> gathered_;
};

}  // namespace varnel

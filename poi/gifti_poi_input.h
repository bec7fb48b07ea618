#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "gifti/gifti_image.h"
#include "poi/poi_file.h"

namespace varnel {

// The patches of a GIFTI label image and what the import needs to place them.
struct POILabelData {
  int32_t labelCount = 0;          // values in the label array
  bool sparse = false;             // a node-index array names the vertices
  std::vector<int32_t> nodes;      // when sparse, the node index at each label's position
  std::vector<POIRecord> patches;  // one per label-table entry
};

// True when the image has an array of intent NIFTI_INTENT_LABEL.
bool hasLabelArray(const gifti_image& image);

// The patches of the last label array and the last node-index array (when
// there is one), both checked and read as 32-bit integers, one patch per
// entry of the label table. False, with `problem` saying why, for arrays that
// are malformed or hold values that are no 32-bit integers, a negative node
// index, or a label table with entries but no keys.
bool patchesFromImage(const gifti_image& image, POILabelData& data, std::string& problem);

}  // namespace varnel

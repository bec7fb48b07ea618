#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "gifti/gifti_image.h"
#include "poi/poi_file.h"

namespace varnel {

// The packed colour of a label-table colour: 0 without colours or with alpha
// 0, else each channel times 255 plus 0.5, truncated and held to 0..255 (a NaN
// channel counts as 0).
int32_t poiColorOfLabel(const float* rgba);

// One patch per label-table entry, in table order: the vertices whose label
// value equals the entry's key, in ascending position order. A vertex is its
// position, or with node indices (as many as labels) the node index at that
// position. Entries sharing a key each hold every vertex of that key. False,
// with `problem` saying why, for a table with entries but no keys.
bool patchesFromLabels(const std::vector<int32_t>& labels, const std::vector<int32_t>* nodes,
                       const giiLabelTable& table, std::vector<POIRecord>& patches,
                       std::string& problem);

}  // namespace varnel

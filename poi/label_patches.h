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

// One patch per label-table entry, in table order, named as the entry is: the
// vertices whose label value equals the entry's key, in ascending position order. A vertex is its
// position, or with node indices (as many as labels) the node index at that
// position. Entries sharing a key each hold every vertex of that key. False,
// with `problem` saying why, for a table with entries but no keys.
bool patchesFromLabels(const std::vector<int32_t>& labels, const std::vector<int32_t>* nodes,
                       const giiLabelTable& table, std::vector<POIRecord>& patches,
                       std::string& problem);

// The patch names of a GIFTI file, UTF-8, in the host's code page,
// Windows-1252, when every one of them has its characters there; else all stay
// UTF-8 (one choice for the file). Either way each is cut to the longest name
// a model holds, between two characters. True when they were converted.
bool namesToHostCodePage(std::vector<POIRecord>& patches);

// Each control character (a line end, a tab) of a patch name as a blank, since
// the patch file's lines cannot hold one. True when a name held one.
bool blankControlCharacters(std::vector<POIRecord>& patches);

}  // namespace varnel

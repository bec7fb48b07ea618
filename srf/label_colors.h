#pragma once
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "gifti/gifti_image.h"

namespace varnel {

// The host's direct colour code of a label-table colour: each channel times
// 255, truncated, not clamped; a colour with alpha exactly 0 is black.
int32_t directColorCode(float red, float green, float blue, float alpha);

enum class LabelTableColors { Empty, NoColorValues, Colored };

LabelTableColors labelTableColors(const giiLabelTable& table);

// Label key -> colour code; a later entry with the same key wins.
std::map<int32_t, int32_t> keyToCodeTable(const giiLabelTable& table);

// The first array of the image with intent NIFTI_INTENT_LABEL or NIFTI_INTENT_NONE, or null.
const giiDataArray* firstLabelArray(const gifti_image& image);

// The first `count` values of a label array as 32-bit keys. Values of other
// types are taken when they are whole numbers that fit; false, with
// `problem` saying why, when they are not or the array holds fewer values.
bool labelKeys(const giiDataArray& array, size_t count, std::vector<int32_t>& keys,
               std::string& problem);

struct VertexColoring {
  LabelTableColors table = LabelTableColors::Empty;
  std::vector<int32_t> codes;  // one per vertex, 0 where no colour applies
  std::string problem;         // why the label array could not be used, if it could not
  std::string countMismatch;   // the label and vertex counts when they differ
};

// The colour code of every vertex from the label table and first label array
// of `source`. A label array longer than the surface colours nothing.
VertexColoring vertexColorCodes(const gifti_image& source, size_t vertexCount);

}  // namespace varnel

/*
 * Turns a GIFTI label image into patches: a scan picks the label and node-index arrays, their
 * values are checked and read as 32-bit integers, and patchesFromLabels groups them by label-table
 * key. A node-index array makes the data sparse; without one, a label's position is its vertex.
 * The first step that fails stops the rest.
 */
#include "poi/gifti_poi_input.h"

#include "core/text_format.h"
#include "gifti/gifti_array_checks.h"
#include "poi/label_patches.h"

namespace varnel {
namespace {

struct LabelArrays {
  const giiDataArray* labels = nullptr;
  const giiDataArray* nodes = nullptr;  // null: the labels are one per vertex
};

// The last array of each intent wins.
LabelArrays findLabelArrays(const gifti_image& image) {
  LabelArrays found;
  // An image without an array list leaves both pointers null, which the callers take as having no
  // labels.
  for (int i = 0; image.darray != nullptr && i < image.numDA; ++i) {
    const giiDataArray* array = image.darray[i];
    if (array == nullptr) continue;
    if (array->intent == NIFTI_INTENT_LABEL) found.labels = array;
    if (array->intent == NIFTI_INTENT_NODE_INDEX) found.nodes = array;
  }
  return found;
}

// The labels, and the node index at each label's position, as 32-bit integers.
bool readLabelValues(const LabelArrays& arrays, std::vector<int32_t>& labels,
                     std::vector<int32_t>& nodes, std::string& problem) {
  if (!checkArrayLayout(*arrays.labels, "label", problem)) return false;
  // A file may give an array no values; patches need labelled vertices.
  if (arrays.labels->nvals < 1) {
    problem = "The label array holds no values.";
    return false;
  }
  // The node indices are read with this same count, because patchesFromLabels looks them up by
  // label position.
  const size_t n = static_cast<size_t>(arrays.labels->dims[0]);
  if (!arrayValuesAsInt32(*arrays.labels, n, "label", labels, problem)) return false;
  if (arrays.nodes == nullptr) return true;
  if (!checkArrayLayout(*arrays.nodes, "node-index", problem) ||
      !arrayValuesAsInt32(*arrays.nodes, n, "node-index", nodes, problem)) {
    return false;
  }
  for (size_t l = 0; l < n; ++l) {
    if (nodes[l] < 0) {
      problem = formatText("The node-index array holds the negative vertex index %d.", nodes[l]);
      return false;
    }
  }
  return true;
}

}  // namespace

bool hasLabelArray(const gifti_image& image) { return findLabelArrays(image).labels != nullptr; }

bool patchesFromImage(const gifti_image& image, POILabelData& data, std::string& problem) {
  const LabelArrays arrays = findLabelArrays(image);
  if (arrays.labels == nullptr) {
    problem = "The file holds no label array.";
    return false;
  }
  std::vector<int32_t> labels;
  // Drops whatever a reused object held; labelCount then stays 0 unless every step succeeds.
  data = POILabelData();
  data.sparse = arrays.nodes != nullptr;
  // Labels 5, 7, 5 with nodes 10, 11, 12 give key 5 the vertices 10 and 12; without nodes, 0 and
  // 2.
  if (!readLabelValues(arrays, labels, data.nodes, problem) ||
      !patchesFromLabels(labels, data.sparse ? &data.nodes : nullptr, image.labeltable,
                         data.patches, problem)) {
    return false;
  }
  data.labelCount = static_cast<int32_t>(labels.size());
  return true;
}

}  // namespace varnel

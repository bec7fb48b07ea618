#include "poi/label_patches.h"

#include <unordered_map>

namespace varnel {
namespace {

int64_t colorComponent(float channel) {
  const float level = channel * 255.0f + 0.5f;
  if (!(level >= 0.0f)) return 0;
  if (level >= 255.0f) return 255;
  return static_cast<int64_t>(level);
}

}  // namespace

int32_t poiColorOfLabel(const float* rgba) {
  if (rgba == nullptr || rgba[3] == 0.0f) return 0;
  int32_t code = 0;
  packPOIColor(colorComponent(rgba[0]), colorComponent(rgba[1]), colorComponent(rgba[2]), code);
  return code;
}

bool patchesFromLabels(const std::vector<int32_t>& labels, const std::vector<int32_t>* nodes,
                       const giiLabelTable& table, std::vector<POIRecord>& patches,
                       std::string& problem) {
  patches.clear();
  const size_t entries = table.length > 0 ? static_cast<size_t>(table.length) : 0;
  if (entries > 0 && table.key == nullptr) {
    problem = "The label table has entries but no keys.";
    return false;
  }
  // One group per distinct key, filled in one pass over the labels, so the
  // work does not grow with the size of the table.
  std::unordered_map<int32_t, size_t> groupOfKey;
  groupOfKey.reserve(entries);
  std::vector<size_t> groupOfEntry(entries);
  for (size_t i = 0; i < entries; ++i) {
    groupOfEntry[i] = groupOfKey.emplace(table.key[i], groupOfKey.size()).first->second;
  }
  std::vector<std::vector<int32_t>> groups(groupOfKey.size());
  for (size_t l = 0; l < labels.size(); ++l) {
    const auto found = groupOfKey.find(labels[l]);
    if (found == groupOfKey.end()) continue;
    groups[found->second].push_back(nodes != nullptr ? (*nodes)[l] : static_cast<int32_t>(l));
  }
  std::vector<POIVertexList> lists;
  lists.reserve(groups.size());
  for (std::vector<int32_t>& group : groups) lists.emplace_back(std::move(group));

  patches.resize(entries);
  for (size_t i = 0; i < entries; ++i) {
    POIRecord& patch = patches[i];
    const char* name = table.label != nullptr ? table.label[i] : nullptr;
    patch.NameOfPOI = limitPOIText(name != nullptr ? name : "");
    patch.ColorOfPOI = poiColorOfLabel(table.rgba != nullptr ? table.rgba + 4 * i : nullptr);
    patch.Vertices = lists[groupOfEntry[i]];
    patch.NrOfVertices = static_cast<int32_t>(patch.Vertices.size());
    patch.LabelVertex = patch.Vertices.empty() ? 0 : patch.Vertices[0];
  }
  return true;
}

}  // namespace varnel

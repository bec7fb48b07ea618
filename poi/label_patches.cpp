#include "poi/label_patches.h"

#include <algorithm>
#include <memory>

#include "core/code_page.h"

namespace varnel {
namespace {

int64_t colorComponent(float channel) {
  const float level = channel * 255.0f + 0.5f;
  if (!(level >= 0.0f)) return 0;
  if (level >= 255.0f) return 255;
  return static_cast<int64_t>(level);
}

// The group of each distinct key of a label table, numbered in table order.
// Keys that lie close together (the usual 0, 1, 2 ...) are looked up in an
// array by their offset from the smallest; others in a hash table at most half
// full. Either way a lookup costs the same whatever the size of the table.
class KeyGroups {
 public:
  static constexpr uint32_t kNone = UINT32_MAX;

  KeyGroups(const int* keys, size_t count) {
    if (count == 0) return;
    const auto [low, high] = std::minmax_element(keys, keys + count);
    lowest_ = *low;
    const uint64_t range = static_cast<uint64_t>(static_cast<int64_t>(*high) - *low) + 1;
    direct_ = range <= 4 * static_cast<uint64_t>(count) + 1024;
    if (direct_) {
      byOffset_.assign(static_cast<size_t>(range), kNone);
    } else {
      size_t capacity = 16;
      while (capacity < 2 * count) capacity *= 2;
      mask_ = capacity - 1;
      slots_.assign(capacity, Slot{0, kNone});
    }
    groupOfEntry_.reserve(count);
    for (size_t i = 0; i < count; ++i) groupOfEntry_.push_back(add(keys[i]));
  }

  uint32_t find(int32_t key) const {
    if (direct_) {
      const uint64_t offset = static_cast<uint64_t>(static_cast<int64_t>(key) - lowest_);
      return offset < byOffset_.size() ? byOffset_[static_cast<size_t>(offset)] : kNone;
    }
    for (size_t at = home(key);; at = (at + 1) & mask_) {
      if (slots_[at].group == kNone || slots_[at].key == key) return slots_[at].group;
    }
  }

  uint32_t groupOfEntry(size_t entry) const { return groupOfEntry_[entry]; }
  size_t count() const { return groups_; }

 private:
  struct Slot {
    int32_t key;
    uint32_t group;
  };

  uint32_t add(int32_t key) {
    uint32_t* group = nullptr;
    if (direct_) {
      group = &byOffset_[static_cast<size_t>(static_cast<int64_t>(key) - lowest_)];
    } else {
      size_t at = home(key);
      while (slots_[at].group != kNone && slots_[at].key != key) at = (at + 1) & mask_;
      slots_[at].key = key;
      group = &slots_[at].group;
    }
    if (*group == kNone) *group = static_cast<uint32_t>(groups_++);
    return *group;
  }

  size_t home(int32_t key) const {
    const uint64_t mixed = static_cast<uint32_t>(key) * 0x9E3779B97F4A7C15ull;
    return static_cast<size_t>(mixed >> 32) & mask_;
  }

  bool direct_ = true;
  int64_t lowest_ = 0;
  std::vector<uint32_t> byOffset_;
  size_t mask_ = 0;
  std::vector<Slot> slots_;
  std::vector<uint32_t> groupOfEntry_;
  size_t groups_ = 0;
};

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
  // One group per distinct key. The positions are sorted into their groups by
  // counting, in passes over the labels that do not grow with the table.
  const KeyGroups groups(table.key, entries);
  // Positions fit 32 bits (a GIFTI dimension is an int); the cursors stay small.
  std::vector<uint32_t> start(groups.count() + 1, 0);
  for (int32_t label : labels) {
    const uint32_t g = groups.find(label);
    if (g != KeyGroups::kNone) ++start[g + 1];
  }
  for (size_t g = 1; g < start.size(); ++g) start[g] += start[g - 1];
  auto grouped = std::make_shared<std::vector<int32_t>>(start.back());
  std::vector<uint32_t> next(start.begin(), start.end() - 1);
  int32_t* into = grouped->data();
  for (size_t l = 0; l < labels.size(); ++l) {
    const uint32_t g = groups.find(labels[l]);
    if (g != KeyGroups::kNone) into[next[g]++] = static_cast<int32_t>(l);
  }
  // With node indices each position stands for the vertex listed there.
  if (nodes != nullptr) {
    for (int32_t& vertex : *grouped) vertex = (*nodes)[static_cast<size_t>(vertex)];
  }
  const std::shared_ptr<const std::vector<int32_t>> buffer = std::move(grouped);

  patches.resize(entries);
  for (size_t i = 0; i < entries; ++i) {
    POIRecord& patch = patches[i];
    const char* name = table.label != nullptr ? table.label[i] : nullptr;
    patch.NameOfPOI = name != nullptr ? name : "";
    patch.ColorOfPOI = poiColorOfLabel(table.rgba != nullptr ? table.rgba + 4 * i : nullptr);
    const uint32_t g = groups.groupOfEntry(i);
    patch.Vertices.share(buffer, start[g], start[g + 1] - start[g]);
    patch.NrOfVertices = static_cast<int32_t>(patch.Vertices.size());
    patch.LabelVertex = patch.Vertices.empty() ? 0 : patch.Vertices[0];
  }
  return true;
}

bool namesToHostCodePage(std::vector<POIRecord>& patches) {
  std::vector<std::string> converted(patches.size());
  bool fits = true;
  for (size_t i = 0; fits && i < patches.size(); ++i) {
    fits = utf8ToCp1252(patches[i].NameOfPOI, converted[i]);
  }
  for (size_t i = 0; i < patches.size(); ++i) {
    std::string& name = patches[i].NameOfPOI;
    // One byte a character in the code page, so a cut there falls between two.
    name = fits ? limitPOIText(std::move(converted[i])) : cutUtf8(name, kPOITextLimit);
  }
  return fits;
}

bool blankControlCharacters(std::vector<POIRecord>& patches) {
  bool blanked = false;
  for (POIRecord& patch : patches) {
    for (char& c : patch.NameOfPOI) {
      if (isPOIControlCharacter(c)) {
        c = ' ';
        blanked = true;
      }
    }
  }
  return blanked;
}

}  // namespace varnel

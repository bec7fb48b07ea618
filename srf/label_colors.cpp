/*
 * Turns a GIFTI label table and label array into one packed colour code per vertex.
 * vertexColorCodes drives the work: it classifies the table, maps its keys to codes, picks the
 * label array, converts the values to 32-bit keys and looks each one up. A stage that cannot go on
 * returns early, and the vertices it did not reach keep code 0.
 */
#include "srf/label_colors.h"

#include <cmath>
#include <cstdint>
#include <type_traits>

#include "core/text_format.h"
#include "gifti/gifti_values.h"
#include "srf/srf_file.h"

namespace varnel {
namespace {

// Truncated toward zero; a product no 32-bit integer can hold (NaN included)
// would be undefined to convert and gives 0.
uint32_t channelLevel(float channel) {
  const float level = channel * 255.0f;
  if (!(level > -2147483648.0f && level < 2147483648.0f)) return 0;
  // The step through int32_t keeps a negative level defined: -1.0 gives -255, which becomes
  // 4294967041 and simply wraps in the caller's sum.
  return static_cast<uint32_t>(static_cast<int32_t>(level));
}

// The checks are picked per type at compile time; integer types whose values fit int32_t anyway
// need none. On false, keys is left partly filled, and labelKeys clears it.
template <class T>
bool wholeKeys(const T* data, size_t count, std::vector<int32_t>& keys) {
  keys.resize(count);
  for (size_t i = 0; i < count; ++i) {
    const T value = data[i];
    if constexpr (std::is_floating_point_v<T>) {
      // Negated so that NaN fails too. The bounds are doubles because 2147483647 has no exact
      // float; the largest float to pass is 2147483520.
      if (!(value >= -2147483648.0 && value <= 2147483647.0) || std::trunc(value) != value) {
        return false;
      }
    } else if constexpr (std::is_signed_v<T> && sizeof(T) > sizeof(int32_t)) {
      if (value < INT32_MIN || value > INT32_MAX) return false;
    } else if constexpr (std::is_unsigned_v<T> && sizeof(T) >= sizeof(int32_t)) {
      if (value > static_cast<T>(INT32_MAX)) return false;
    }
    keys[i] = static_cast<int32_t>(value);
  }
  return true;
}

}  // namespace

// Red 1.0, green 0.5 and blue 0 give levels 255, 127 and 0, so the code is 0x3FFF7F00. Alpha
// counts only when it is exactly 0; any other value is dropped.
int32_t directColorCode(float red, float green, float blue, float alpha) {
  if (alpha == 0.0f) return kDirectColorBase;
  // Unsigned arithmetic wraps where an unclamped channel overflows; in range it is exact.
  const uint32_t code = static_cast<uint32_t>(kDirectColorBase) + channelLevel(red) * 65536u +
                        channelLevel(green) * 256u + channelLevel(blue);
  return static_cast<int32_t>(code);
}

LabelTableColors labelTableColors(const giiLabelTable& table) {
  // Length is tested first, so a table without entries is Empty even when its pointers are null.
  if (table.length <= 0) return LabelTableColors::Empty;
  if (table.rgba == nullptr || table.key == nullptr) return LabelTableColors::NoColorValues;
  return LabelTableColors::Colored;
}

std::map<int32_t, int32_t> keyToCodeTable(const giiLabelTable& table) {
  std::map<int32_t, int32_t> codes;
  if (labelTableColors(table) != LabelTableColors::Colored) return codes;
  for (int i = 0; i < table.length; ++i) {
    const float* rgba = table.rgba + 4 * static_cast<size_t>(i);
    codes[table.key[i]] = directColorCode(rgba[0], rgba[1], rgba[2], rgba[3]);
  }
  return codes;
}

const giiDataArray* firstLabelArray(const gifti_image& image) {
  if (image.darray == nullptr) return nullptr;
  for (int i = 0; i < image.numDA; ++i) {
    const giiDataArray* array = image.darray[i];
    if (array != nullptr &&
        (array->intent == NIFTI_INTENT_LABEL || array->intent == NIFTI_INTENT_NONE)) {
      return array;
    }
  }
  return nullptr;
}

bool labelKeys(const giiDataArray& array, size_t count, std::vector<int32_t>& keys,
               std::string& problem) {
  int nbyper = 0, swapsize = 0;
  gifti_datatype_sizes(array.datatype, &nbyper, &swapsize);
  // The type's size must match the array's own nbyper, or the values would be read with the wrong
  // stride. With count 0 nothing is read, so null data passes.
  if (count > 0 && (array.data == nullptr || array.nvals < static_cast<long long>(count) ||
                    nbyper <= 0 || array.nbyper != nbyper)) {
    problem =
        "The label array holds fewer values than its dimensions announce; "
        "the surface keeps colour code 0.";
    return false;
  }
  // Starts false so that a type for which the lambda is not called is refused.
  bool whole = false;
  visitGiftiValues(array.datatype, array.data,
                   [&](auto* values) { whole = wholeKeys(values, count, keys); });
  if (!whole) {
    problem = formatText(
        "The label array holds values (%s) that are not whole 32-bit numbers; "
        "the surface keeps colour code 0.",
        gifti_datatype2str(array.datatype));
    keys.clear();
  }
  return whole;
}

VertexColoring vertexColorCodes(const gifti_image& source, size_t vertexCount) {
  VertexColoring coloring;
  // Sized before any early return, so the caller gets vertexCount codes in every case.
  coloring.codes.assign(vertexCount, 0);
  coloring.table = labelTableColors(source.labeltable);
  if (coloring.table != LabelTableColors::Colored) return coloring;
  const std::map<int32_t, int32_t> codes = keyToCodeTable(source.labeltable);
  const giiDataArray* labels = firstLabelArray(source);
  if (labels == nullptr || labels->dims[0] < 0) return coloring;
  const size_t labelCount = static_cast<size_t>(labels->dims[0]);
  // A colour source made for another mesh is not refused, but it is said.
  if (labelCount != vertexCount) {
    coloring.countMismatch = formatText(
        "The colour source has %zu labels for %zu vertices: %s.", labelCount, vertexCount,
        labelCount < vertexCount ? "only the first vertices take their colours"
                                 : "no vertex takes its colour");
  }
  // Leaving here keeps keys no longer than codes, so the write to codes[l] below stays in range: 3
  // labels for 5 vertices touch codes 0 to 2.
  if (labelCount > vertexCount) return coloring;
  std::vector<int32_t> keys;
  if (!labelKeys(*labels, static_cast<size_t>(labels->dims[0]), keys, coloring.problem)) {
    return coloring;
  }
  for (size_t l = 0; l < keys.size(); ++l) {
    const auto found = codes.find(keys[l]);
    if (found != codes.end()) coloring.codes[l] = found->second;
  }
  return coloring;
}

}  // namespace varnel

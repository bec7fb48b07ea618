#include "srf/curvature_labels.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/failure_texts.h"
#include "core/output_naming.h"
#include "core/text_format.h"
#include "gifti/gifti_export_write.h"
#include "gifti/gifti_outline_image.h"
#include "gifti/gifti_stream_writer.h"
#include "hostapi/host_callbacks.h"

namespace varnel {
namespace {

// Label table entries as they are built, before the library takes its copy.
struct LabelEntries {
  std::vector<int> keys;
  std::vector<std::string> names;
  std::vector<float> rgba;

  void add(int key, const char* name, const float (&color)[4]) {
    keys.push_back(key);
    names.emplace_back(name);
    rgba.insert(rgba.end(), color, color + 4);
  }
};

// Modular, so that no code overflows; distinct codes keep distinct keys.
int32_t directColorKey(int32_t code) {
  return static_cast<int32_t>(static_cast<uint32_t>(code) -
                              static_cast<uint32_t>(kDirectColorBase));
}

LabelEntries curvatureEntries(const SRFFile& surface) {
  const RGBAColor& convex = surface.ConvexColor;
  const RGBAColor& concave = surface.ConcaveColor;
  LabelEntries entries;
  entries.add(0, "Convex Curvature", {convex.red, convex.green, convex.blue, convex.alpha});
  entries.add(1, "Concave Curvature", {concave.red, concave.green, concave.blue, concave.alpha});
  return entries;
}

float colorComponent(int64_t level) {
  return std::clamp(static_cast<float>(level) / 255.0f, 0.0f, 1.0f);
}

// The entry of one code: a curvature index keeps the name and colour the
// curvature form gives it; any other code has its key unpacked as a packed
// R*65536 + G*256 + B colour, with C division. Readers refuse colours outside
// 0..1, which codes below kDirectColorBase or past its last colour unpack to:
// they are clamped.
void addDirectColorEntry(LabelEntries& entries, const SRFFile& surface, int32_t code) {
  const int32_t key = directColorKey(code);
  if (code == 0 || code == 1) {
    const RGBAColor& c = code == 0 ? surface.ConvexColor : surface.ConcaveColor;
    entries.add(key, code == 0 ? "Convex Curvature" : "Concave Curvature",
                {c.red, c.green, c.blue, c.alpha});
    return;
  }
  const int64_t k = key;
  const int64_t red = k / 65536;
  const int64_t green = (k - red * 65536) / 256;
  const int64_t blue = k - red * 65536 - green * 256;
  entries.add(key, "Unknown",
              {colorComponent(red), colorComponent(green), colorComponent(blue), 1.0f});
}

// One entry per distinct code, in ascending order of the code.
LabelEntries directColorEntries(const SRFFile& surface, const int32_t* codes, size_t count) {
  std::vector<int32_t> distinct(codes, codes + count);
  std::sort(distinct.begin(), distinct.end());
  distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
  LabelEntries entries;
  entries.keys.reserve(distinct.size());
  entries.names.reserve(distinct.size());
  entries.rgba.reserve(4 * distinct.size());
  for (int32_t code : distinct) addDirectColorEntry(entries, surface, code);
  return entries;
}

std::vector<GiftiLabelEntry> labelsOf(const LabelEntries& entries) {
  std::vector<GiftiLabelEntry> labels(entries.keys.size());
  for (size_t i = 0; i < labels.size(); ++i) {
    labels[i].key = entries.keys[i];
    labels[i].name = entries.names[i];
    std::copy_n(entries.rgba.data() + 4 * i, 4, labels[i].rgba);
  }
  return labels;
}

}  // namespace

std::optional<GiftiOutline> curvatureLabelOutline(const SRFFile& surface,
                                                  const std::string& structure) {
  const int32_t n = surface.NrOfVertices;
  const int32_t* codes = surface.VertexColors.data();
  if (n <= 0 || codes == nullptr || surface.VertexColors.size() < static_cast<size_t>(n)) {
    return std::nullopt;
  }
  const size_t count = static_cast<size_t>(n);
  const bool direct = codes[0] >= kDirectColorBase;
  GiftiOutline outline;
  addStructureMetadata(outline.metadata, structure);
  outline.labels =
      labelsOf(direct ? directColorEntries(surface, codes, count) : curvatureEntries(surface));
  outline.arrayCount = 1;
  outline.array = [codes, count, direct](size_t) {
    GiftiArrayOutline array;
    array.intent = NIFTI_INTENT_LABEL;
    array.datatype = NIFTI_TYPE_INT32;
    array.numDim = 1;
    array.dims[0] = static_cast<int64_t>(count);
    array.encoding = GiftiEncoding::Base64Binary;
    array.values = [codes, count, direct](GiftiValueSink& sink) {
      if (!direct) return sink.put(codes, count);
      constexpr size_t kPiece = 4096;
      int32_t keys[kPiece];
      for (size_t first = 0; first < count; first += kPiece) {
        const size_t piece = std::min(kPiece, count - first);
        for (size_t v = 0; v < piece; ++v) keys[v] = directColorKey(codes[first + v]);
        if (!sink.put(keys, piece)) return false;
      }
      return true;
    };
    return array;
  };
  return outline;
}

GiftiImagePtr buildCurvatureLabelImage(const SRFFile& surface) {
  const std::optional<GiftiOutline> outline = curvatureLabelOutline(surface);
  return outline ? giftiImageOfOutline(*outline) : nullptr;
}

bool exportCurvatureColorLabels(const SRFFile& surface, const std::string& structure) {
  const std::optional<GiftiOutline> outline = curvatureLabelOutline(surface, structure);
  const std::string path = outputName(surface.FileName, kSurfaceColoursSuffix);
  if (!outline || !writeGiftiOutline(*outline, path)) {
    ktLogText(failureFormat(Failure::ColorExportFailed));
    return false;
  }
  ktLogText(formatText("Exported Color Label Table to GIfTI format, name:\n %s", path.c_str()));
  return true;
}

}  // namespace varnel

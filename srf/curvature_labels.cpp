/*
 * Turns a surface's vertex colour codes into a GIFTI label table and one label per vertex. An
 * outline describes the file and produces the labels only when its callbacks run, reading the
 * codes straight from the surface; both the image and the written file come from that outline. In
 * the direct form, table entries and labels get their keys from the same function, so each label
 * finds its entry.
 */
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

// The array reference lets callers pass a braced list of four channels, which is copied before
// that temporary goes away.
GiftiLabelEntry labelEntry(int32_t key, const char* name, const float (&color)[4]) {
  GiftiLabelEntry entry;
  entry.key = key;
  entry.name = name;
  std::copy_n(color, 4, entry.rgba);
  return entry;
}

// The entry of curvature index 0 (convex) or 1 (concave), under `key`.
GiftiLabelEntry curvatureEntry(const SRFFile& surface, int32_t index, int32_t key) {
  const RGBAColor& c = index == 0 ? surface.ConvexColor : surface.ConcaveColor;
  return labelEntry(key, index == 0 ? "Convex Curvature" : "Concave Curvature",
                    {c.red, c.green, c.blue, c.alpha});
}

// Modular, so that no code overflows; distinct codes keep distinct keys.
int32_t directColorKey(int32_t code) {
  return static_cast<int32_t>(static_cast<uint32_t>(code) -
                              static_cast<uint32_t>(kDirectColorBase));
}

float colorComponent(int64_t level) {
  return std::clamp(static_cast<float>(level) / 255.0f, 0.0f, 1.0f);
}

// The entry of one code: a curvature index keeps the name and colour the
// curvature form gives it; any other code has its key unpacked as a packed
// R*65536 + G*256 + B colour, with C division. Readers refuse colours outside
// 0..1, which codes below kDirectColorBase or past its last colour unpack to:
// they are clamped.
GiftiLabelEntry directColorEntry(const SRFFile& surface, int32_t code) {
  const int32_t key = directColorKey(code);
  // The test is on the code, but the entry takes the shifted key, because the labels written for
  // such vertices are shifted too.
  if (code == 0 || code == 1) return curvatureEntry(surface, code, key);
  const int64_t k = key;
  // Key 66051 gives red 1, green 515 / 256 = 2 and blue 515 - 512 = 3. Key -1 gives 0, 0 and -1,
  // and the clamp turns that blue into 0; key 16777216 gives red 256, clamped to 1.
  const int64_t red = k / 65536;
  const int64_t green = (k - red * 65536) / 256;
  const int64_t blue = k - red * 65536 - green * 256;
  return labelEntry(key, "Unknown",
                    {colorComponent(red), colorComponent(green), colorComponent(blue), 1.0f});
}

// One entry per distinct code, in ascending order of the code.
std::vector<GiftiLabelEntry> directColorEntries(const SRFFile& surface, const int32_t* codes,
                                                size_t count) {
  // Works on a copy, since the surface's codes must keep their vertex order. Codes 7, 1, 7 sort to
  // 1, 7, 7 and leave 1 and 7.
  std::vector<int32_t> distinct(codes, codes + count);
  std::sort(distinct.begin(), distinct.end());
  distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
  std::vector<GiftiLabelEntry> entries;
  entries.reserve(distinct.size());
  for (int32_t code : distinct) entries.push_back(directColorEntry(surface, code));
  return entries;
}

}  // namespace

std::optional<GiftiOutline> curvatureLabelOutline(const SRFFile& surface,
                                                  const std::string& structure) {
  const int32_t n = surface.NrOfVertices;
  const int32_t* codes = surface.VertexColors.data();
  // Past this test codes[0] exists and the first n codes can be read; further codes are ignored.
  if (n <= 0 || codes == nullptr || surface.VertexColors.size() < static_cast<size_t>(n)) {
    return std::nullopt;
  }
  const size_t count = static_cast<size_t>(n);
  const bool direct = codes[0] >= kDirectColorBase;
  GiftiOutline outline;
  addStructureMetadata(outline.metadata, structure);
  if (direct) {
    outline.labels = directColorEntries(surface, codes, count);
  } else {
    // The codes are written unchanged in this form, so the keys are the curvature indices
    // themselves.
    outline.labels = {curvatureEntry(surface, 0, 0), curvatureEntry(surface, 1, 1)};
  }
  outline.arrayCount = 1;
  // Captures by value, because the callbacks can run after this function has returned and its
  // locals are gone. The pointer still refers to the surface's own codes.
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
      // Keys are converted in a fixed buffer instead of a second full array: 10000 vertices go out
      // as 4096, 4096 and 1808. A refused piece ends the writing.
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
  // Without an outline nothing is written; that case and a failed write share one message.
  if (!outline || !writeGiftiOutline(*outline, path)) {
    ktLogText(failureFormat(Failure::ColorExportFailed));
    return false;
  }
  ktLogText(formatText("Exported Color Label Table to GIfTI format, name:\n %s", path.c_str()));
  return true;
}

}  // namespace varnel

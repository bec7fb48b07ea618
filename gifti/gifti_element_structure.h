#pragma once
#include <cstdint>
#include <string>

namespace varnel {

enum class GiftiElement {
  GIFTI,
  MetaData,
  MD,
  Name,
  Value,
  LabelTable,
  Label,
  DataArray,
  CoordinateSystemTransformMatrix,
  DataSpace,
  TransformedSpace,
  MatrixData,
  Data,
};

// The open elements of a GIFTI file as a parser meets them, each checked to
// stand only where the format puts it and as often as it may. An element the
// format does not name is passed over with everything inside it, as other
// readers do; only its nesting is counted, so the known nesting stays as
// shallow as the format's own.
class GiftiElementStructure {
 public:
  // A start tag; false, with `problem`, for a root other than GIFTI, a known
  // element out of place, or one more than its parent may hold.
  bool open(const char* name, std::string& problem);
  // The end tag of the current element; false when it lacks a child it needs.
  bool close(std::string& problem);
  // Inside an element the format does not name: its tags and text are not read.
  bool skipping() const { return skipped_ > 0; }
  // The innermost open known element; only while depth() > 0.
  GiftiElement current() const { return frames_[depth_ - 1].element; }
  int depth() const { return depth_; }

  static constexpr int kDeepest = 5;  // GIFTI, DataArray, MetaData, MD, Name

 private:
  static constexpr int kKinds = static_cast<int>(GiftiElement::Data) + 1;
  struct Frame {
    GiftiElement element;
    uint32_t children[kKinds];
  };
  Frame frames_[kDeepest] = {};
  int depth_ = 0;
  unsigned long long skipped_ = 0;  // open elements being passed over
  bool rootSeen_ = false;
};

const char* giftiElementName(GiftiElement element);

}  // namespace varnel

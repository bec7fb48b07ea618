/*
 * Checks the nesting of a GIFTI file tag by tag with a small stack of open elements and a table of
 * permitted parent and child pairs. open looks up the name, tests it against the innermost known
 * element and counts it there; close compares those counts with the least the table demands, then
 * pops. Elements with unknown names never reach the stack: a counter follows them until their
 * outermost end tag. The parser has to report start and end tags in matching pairs, in document
 * order.
 */
#include "gifti/gifti_element_structure.h"

#include <cstring>

#include "core/text_format.h"
#include "gifti/gifti_refusals.h"

namespace varnel {
namespace {

using E = GiftiElement;

// In the order of GiftiElement: an index here is cast to the enum and back, so the two lists must
// change together.
const char* const kNames[] = {"GIFTI",
                              "MetaData",
                              "MD",
                              "Name",
                              "Value",
                              "LabelTable",
                              "Label",
                              "DataArray",
                              "CoordinateSystemTransformMatrix",
                              "DataSpace",
                              "TransformedSpace",
                              "MatrixData",
                              "Data"};

constexpr uint32_t kAny = UINT32_MAX;

// Where each element may stand and how often.
struct Placement {
  E parent;
  E child;
  uint32_t least;
  uint32_t most;
};
// A pair that is not listed is refused. Least is tested when the parent closes, most when the
// child opens: a DataArray may start without Data but cannot end without it.
const Placement kPlacements[] = {
    {E::GIFTI, E::MetaData, 0, 1},
    {E::GIFTI, E::LabelTable, 0, 1},
    {E::GIFTI, E::DataArray, 0, kAny},
    {E::MetaData, E::MD, 0, kAny},
    {E::MD, E::Name, 1, 1},
    {E::MD, E::Value, 1, 1},
    {E::LabelTable, E::Label, 0, kAny},
    {E::DataArray, E::MetaData, 0, 1},
    {E::DataArray, E::CoordinateSystemTransformMatrix, 0, kAny},
    {E::DataArray, E::Data, 1, 1},
    {E::CoordinateSystemTransformMatrix, E::DataSpace, 1, 1},
    {E::CoordinateSystemTransformMatrix, E::TransformedSpace, 1, 1},
    {E::CoordinateSystemTransformMatrix, E::MatrixData, 1, 1},
};

const Placement* placementOf(E parent, E child) {
  for (const Placement& p : kPlacements) {
    if (p.parent == parent && p.child == child) return &p;
  }
  return nullptr;
}

// The comparison is exact, so "metadata" is not MetaData and counts as unknown. On false, element
// is left as it was.
bool elementNamed(const char* name, E& element) {
  for (size_t i = 0; i < sizeof kNames / sizeof kNames[0]; ++i) {
    if (std::strcmp(kNames[i], name) == 0) {
      element = static_cast<E>(i);
      return true;
    }
  }
  return false;
}

}  // namespace

const char* giftiElementName(GiftiElement element) { return kNames[static_cast<int>(element)]; }

bool GiftiElementStructure::open(const char* name, std::string& problem) {
  // Known names are not looked at in here either. An unknown element holding one child takes the
  // counter to 1 and 2, and the two end tags bring it back to 0, where checking resumes.
  if (skipped_ > 0) {
    ++skipped_;
    return true;
  }
  E element{};
  const bool known = elementNamed(name, element);
  // An unknown name is passed over inside GIFTI but not as the root, and rootSeen_ also refuses a
  // second root after the first has closed.
  if (depth_ == 0 && (rootSeen_ || !known || element != E::GIFTI)) {
    problem = formatText(refusalFormat(GiftiRefusal::RootNotGifti), name);
    return false;
  }
  if (!known) {
    skipped_ = 1;
    return true;
  }
  if (depth_ == 0) {
    rootSeen_ = true;
  } else {
    Frame& parent = frames_[depth_ - 1];
    const Placement* placement = placementOf(parent.element, element);
    if (placement == nullptr) {
      problem = formatText(refusalFormat(GiftiRefusal::ElementInside), name,
                           giftiElementName(parent.element));
      return false;
    }
    // The count belongs to this one parent, so each DataArray may have its own MetaData. A second
    // Data in the same array finds 1 against a most of 1 and is refused.
    uint32_t& count = parent.children[static_cast<int>(element)];
    if (placement->most != kAny && count >= placement->most) {
      problem = formatText(refusalFormat(GiftiRefusal::ElementTwice), name,
                           giftiElementName(parent.element));
      return false;
    }
    // Stops at the largest value instead of wrapping to 0, which would make close believe the
    // child absent.
    if (count < kAny) ++count;
  }
  // The placements reach kDeepest levels at most; kept as a guard all the same.
  if (depth_ == kDeepest) {
    problem = formatText(refusalFormat(GiftiRefusal::ElementTooDeep), name);
    return false;
  }
  Frame& frame = frames_[depth_++];
  frame.element = element;
  // Frames are reused by later siblings, whose counts must not start from those of the element
  // closed before.
  for (uint32_t& count : frame.children) count = 0;
  return true;
}

// Unless an unknown element is being skipped, at least one known element must be open, as the top
// frame is read without a test. On false the element stays on the stack.
bool GiftiElementStructure::close(std::string& problem) {
  if (skipped_ > 0) {
    --skipped_;
    return true;
  }
  const Frame& frame = frames_[depth_ - 1];
  for (const Placement& p : kPlacements) {
    if (p.parent == frame.element && frame.children[static_cast<int>(p.child)] < p.least) {
      problem = formatText(refusalFormat(GiftiRefusal::ElementWithout),
                           giftiElementName(frame.element), giftiElementName(p.child));
      return false;
    }
  }
  --depth_;
  return true;
}

}  // namespace varnel

#include "gifti/gifti_label_attributes.h"

#include <cstring>

#include "core/text_format.h"

namespace varnel {

bool LabelAttributeCheck::label(const char* const* attributes, std::string& problem) {
  int channels = 0;
  bool key = false;
  for (const char* const* a = attributes; a[0] != nullptr; a += 2) {
    for (const char* channel : {"Red", "Green", "Blue", "Alpha"}) {
      if (std::strcmp(a[0], channel) == 0) ++channels;
    }
    if (std::strcmp(a[0], "Key") == 0 || std::strcmp(a[0], "Index") == 0) key = true;
  }
  ++labels_;
  if (!key) {
    problem = formatText("Label %d has no Key", labels_);
    return false;
  }
  if (channels != 0 && channels != 4) {
    problem = formatText("Label %d gives some of Red, Green, Blue and Alpha, not all", labels_);
    return false;
  }
  const bool coloured = channels == 4;
  if (labels_ == 1) {
    coloured_ = coloured;
  } else if (coloured != coloured_) {
    problem = formatText(coloured ? "Label %d has a colour, but Label 1 has none"
                                  : "Label %d has no colour, but Label 1 has one",
                         labels_);
    return false;
  }
  return true;
}

}  // namespace varnel

#pragma once
#include <string>

namespace varnel {

// The attributes of the labels of one LabelTable. gifticlib grows its key and
// colour tables by the labels that give them, and reads them by the label
// count: every label has a whole-number key (Key, or Index in older files),
// and every label gives all four of Red, Green, Blue and Alpha as numbers, or
// none does.
class LabelAttributeCheck {
 public:
  void startTable() { labels_ = 0; }
  // A Label element's attributes, as name, value pairs ending in a null name.
  bool label(const char* const* attributes, std::string& problem);

 private:
  int labels_ = 0;
  bool coloured_ = false;  // the first label's way
};

}  // namespace varnel

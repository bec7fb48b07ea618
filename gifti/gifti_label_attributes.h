#pragma once
#include <string>

namespace varnel {

// The attributes of the labels of one LabelTable: every label has a
// whole-number key (Key, or Index in older files), and every label gives all
// four of Red, Green, Blue and Alpha as numbers, or none does. Other
// attributes are passed over.
class LabelAttributeCheck {
 public:
  void startTable() { labels_ = 0; }
  // A Label element's attributes, as name, value pairs ending in a null
  // name: its key and, when `coloured` comes back true, its colour.
  bool label(const char* const* attributes, int& key, float rgba[4], bool& coloured,
             std::string& problem);

 private:
  int labels_ = 0;
  bool coloured_ = false;  // the first label's way
};

}  // namespace varnel

#pragma once
#include <string>

namespace varnel {

// The colours of the labels of one LabelTable. gifticlib sizes its colour
// table by the labels that give colours, and the table is read by the label
// count: every label gives all four of Red, Green, Blue and Alpha, or none does.
class LabelColourCheck {
 public:
  void startTable() { labels_ = 0; }
  // A Label element's attributes, as name, value pairs ending in a null name.
  bool label(const char* const* attributes, std::string& problem);

 private:
  int labels_ = 0;
  bool coloured_ = false;  // the first label's way
};

}  // namespace varnel

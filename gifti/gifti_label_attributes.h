#pragma once
#include <string>

namespace varnel {

// The attributes of the labels of one LabelTable: every label has a
// whole-number key (Key, or Index in older files), and the colour channels
// it gives (Red, Green, Blue, Alpha) are numbers. Other attributes are passed
// over.
class LabelAttributeCheck {
 public:
  void startTable() { labels_ = 0; }
  // A Label element's attributes, as name, value pairs ending in a null
  // name: its key and its colour, `coloured` true when it gives any channel.
  // A channel it does not give is 1, as Workbench reads it, so a label
  // without colour is opaque white.
  bool label(const char* const* attributes, int& key, float rgba[4], bool& coloured,
             std::string& problem);

 private:
  int labels_ = 0;
};

}  // namespace varnel

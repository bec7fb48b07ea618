#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace varnel_cli {

// The fields of a file as `varnel show` gives them: named values, lists and
// nested groups, in the file's order, written as readable text or as JSON.
class Shown {
 public:
  static Shown integer(int64_t value);
  // Not finite: JSON null, text "nan"/"inf". A value a float holds is written
  // with the fewest digits that give it back; `digits` sets how many.
  static Shown number(double value, int digits = 0);
  static Shown text(std::string value);
  static Shown group();
  static Shown list();

  // A group's next field; returns it, for nested groups and lists.
  Shown& add(const std::string& name, Shown value);
  // A list's next item.
  Shown& append(Shown value);

  void writeText(std::ostream& out, int indent) const;
  void writeJson(std::ostream& out, int indent) const;

 private:
  enum class Kind { Integer, Number, Text, Group, List };
  bool shortGroup() const;
  bool scalarList() const;
  std::string scalarText() const;
  Kind kind_ = Kind::Group;
  int64_t integer_ = 0;
  double number_ = 0;
  int digits_ = 0;
  std::string text_;
  std::vector<std::pair<std::string, Shown>> fields_;
  std::vector<Shown> items_;
};

// Count, range, mean and the values that are no finite number.
class ValueSummary {
 public:
  void take(double value) {
    ++count_;
    if (!std::isfinite(value)) {
      ++nonFinite_;
      return;
    }
    minimum_ = std::min(minimum_, value);
    maximum_ = std::max(maximum_, value);
    sum_ += value;
  }
  Shown shown() const {
    Shown s = Shown::group();
    s.add("Count", Shown::integer(static_cast<int64_t>(count_)));
    const bool any = count_ > nonFinite_;
    const double none = std::numeric_limits<double>::quiet_NaN();
    s.add("Minimum", Shown::number(any ? minimum_ : none));
    s.add("Maximum", Shown::number(any ? maximum_ : none));
    s.add("Mean", Shown::number(any ? sum_ / static_cast<double>(count_ - nonFinite_) : none, 7));
    s.add("NonFinite", Shown::integer(static_cast<int64_t>(nonFinite_)));
    return s;
  }

 private:
  size_t count_ = 0, nonFinite_ = 0;
  double minimum_ = std::numeric_limits<double>::infinity();
  double maximum_ = -std::numeric_limits<double>::infinity();
  double sum_ = 0;
};

template <class T>
Shown summaryOf(const T* values, size_t count) {
  ValueSummary summary;
  for (size_t i = 0; i < count; ++i) summary.take(static_cast<double>(values[i]));
  return summary.shown();
}

// A colour of 8-bit channels, as the formats keep them.
Shown rgbColour(int64_t red, int64_t green, int64_t blue);

}  // namespace varnel_cli

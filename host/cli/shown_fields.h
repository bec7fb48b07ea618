#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <ostream>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace varnel_cli {

// The fields of a file as `varnel show` gives them: named values, lists and
// nested groups, in the file's order, written as readable text or as JSON.
class Shown {
 public:
  static Shown integer(int64_t value);
  static Shown unsignedInteger(uint64_t value);
  // Not finite: JSON null, text "nan"/"inf". A value a float holds is written
  // with the fewest digits that give it back; `digits` sets how many.
  static Shown number(double value, int digits = 0);
  // The shortest text that reads back as this float, or this double.
  static Shown single(float value);
  static Shown exactDouble(double value);
  // Any bytes: a byte that is no part of UTF-8 is written as \udcXX in JSON
  // (as Python reads file names), so that the JSON stays valid.
  static Shown text(std::string value);
  // A text of the host or one of its files: valid UTF-8 as it is, anything
  // else in the host's code page, Windows-1252.
  static Shown hostText(const std::string& value);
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
  double number_ = 0;
  int digits_ = 0;
  std::string text_;
  std::vector<std::pair<std::string, Shown>> fields_;
  std::vector<Shown> items_;
};

// Count, range, mean and the values that are no finite number. The range
// is exact: an integer in full, a float or double as the shortest text that
// reads back as the same value of its type.
template <class T>
class ValueSummary {
 public:
  void take(T value) {
    ++count_;
    if constexpr (std::is_floating_point_v<T>) {
      if (!std::isfinite(value)) {
        ++nonFinite_;
        return;
      }
    }
    if (count_ - nonFinite_ == 1 || value < minimum_) minimum_ = value;
    if (count_ - nonFinite_ == 1 || value > maximum_) maximum_ = value;
    sum_ += static_cast<double>(value);
  }
  Shown shown() const {
    Shown s = Shown::group();
    s.add("Count", Shown::integer(static_cast<int64_t>(count_)));
    const bool any = count_ > nonFinite_;
    const double none = std::numeric_limits<double>::quiet_NaN();
    s.add("Minimum", any ? exact(minimum_) : Shown::number(none));
    s.add("Maximum", any ? exact(maximum_) : Shown::number(none));
    s.add("Mean", Shown::number(any ? sum_ / static_cast<double>(count_ - nonFinite_) : none, 7));
    s.add("NonFinite", Shown::integer(static_cast<int64_t>(nonFinite_)));
    return s;
  }

 private:
  static Shown exact(T value) {
    if constexpr (std::is_same_v<T, float>) {
      return Shown::single(value);
    } else if constexpr (std::is_floating_point_v<T>) {
      return Shown::exactDouble(static_cast<double>(value));
    } else if constexpr (std::is_signed_v<T>) {
      return Shown::integer(static_cast<int64_t>(value));
    } else {
      return Shown::unsignedInteger(static_cast<uint64_t>(value));
    }
  }
  size_t count_ = 0, nonFinite_ = 0;
  T minimum_{}, maximum_{};
  double sum_ = 0;
};

template <class T>
Shown summaryOf(const T* values, size_t count) {
  ValueSummary<T> summary;
  for (size_t i = 0; i < count; ++i) summary.take(values[i]);
  return summary.shown();
}

// A colour of 8-bit channels, as the formats keep them.
Shown rgbColour(int64_t red, int64_t green, int64_t blue);

}  // namespace varnel_cli

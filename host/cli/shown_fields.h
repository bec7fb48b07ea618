#pragma once
#include <cstdint>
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

}  // namespace varnel_cli

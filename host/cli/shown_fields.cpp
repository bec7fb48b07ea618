/*
 * Builds a tree of named values and writes it as indented text or as JSON. The factories set a
 * node's kind and the member that kind uses, `add` and `append` grow a group or a list, and the
 * two writers walk the tree recursively without changing it. Integers become text as soon as they
 * are made, while numbers keep their double and a digits code that is resolved on writing. Both
 * writers use the same conversion for numbers, so a finite one reads the same in either output.
 */
#include "host/cli/shown_fields.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "core/code_page.h"

namespace varnel_cli {
namespace {

// `digits` above 0: that many significant digits; kSingle and kDouble: the
// shortest text of that type; 0: the shortest, as a float when it is one.
constexpr int kSingle = -1;
// Both codes are below 0, so they cannot clash with a count of digits or with the default 0.
constexpr int kDouble = -2;

std::string numberText(double value, int digits) {
  if (std::isnan(value)) return "nan";
  if (std::isinf(value)) return value > 0 ? "inf" : "-inf";
  char text[40];
  // `std::to_chars` without a precision gives the shortest text that reads back in the type it is
  // handed, so the cast to float matters: 0.1f passed on as a double would come out as
  // 0.10000000149011612. It writes no closing zero, hence the string built from two pointers.
  if (digits == kSingle || digits == kDouble) {
    const auto done = digits == kSingle
                          ? std::to_chars(text, text + sizeof text, static_cast<float>(value))
                          : std::to_chars(text, text + sizeof text, value);
    return std::string(text, done.ptr);
  }
  if (digits > 0) {
    std::snprintf(text, sizeof text, "%.*g", digits, value);
    return text;
  }
  // A value that a float holds is tried from 1 digit upwards: 0.1f stops at once with "0.1". Any
  // other double starts at 17 digits, which are enough to give back every double, so the loop runs
  // once and 0.1 as a double becomes 0.10000000000000001.
  const bool isFloat = static_cast<double>(static_cast<float>(value)) == value;
  for (int d = isFloat ? 1 : 17; d <= 17; ++d) {
    std::snprintf(text, sizeof text, "%.*g", d, value);
    if (isFloat ? std::strtof(text, nullptr) == static_cast<float>(value)
                : std::strtod(text, nullptr) == value)
      break;
  }
  return text;
}

// Goes through the text one UTF-8 character at a time. Whole characters are copied as they are;
// the escaped cases each use up one byte and meet at the `++at` below.
std::string jsonString(const std::string& text) {
  std::string out = "\"";
  auto escape = [&out](unsigned code) {
    char escaped[8];
    std::snprintf(escaped, sizeof escaped, "\\u%04x", code);
    out += escaped;
  };
  for (size_t at = 0; at < text.size();) {
    const char c = text[at];
    const unsigned char u = static_cast<unsigned char>(c);
    char32_t character = 0;
    const size_t length = varnel::nextUtf8(text, at, character);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (u < 0x20 || u == 0x7F) {
      escape(u);
    } else if (length == 0) {
      escape(0xDC00 + u);
    } else {
      out.append(text, at, length);
      at += length;
      continue;
    }
    ++at;
  }
  return out + "\"";
}

// `count` must not be negative: the cast would turn it into a huge length.
std::string spaces(int count) { return std::string(static_cast<size_t>(count), ' '); }

}  // namespace

Shown rgbColour(int64_t red, int64_t green, int64_t blue) {
  Shown s = Shown::group();
  s.add("Red", Shown::integer(red));
  s.add("Green", Shown::integer(green));
  s.add("Blue", Shown::integer(blue));
  return s;
}

Shown Shown::integer(int64_t value) {
  Shown s;
  s.kind_ = Kind::Integer;
  s.text_ = std::to_string(value);
  return s;
}

// Apart from `integer` because a value above the int64_t maximum would turn negative there. Both
// can share one kind, since just the text is kept.
Shown Shown::unsignedInteger(uint64_t value) {
  Shown s;
  s.kind_ = Kind::Integer;
  s.text_ = std::to_string(value);
  return s;
}

Shown Shown::single(float value) { return number(value, kSingle); }

Shown Shown::exactDouble(double value) { return number(value, kDouble); }

Shown Shown::hostText(const std::string& value) { return text(varnel::hostTextToUtf8(value)); }

Shown Shown::number(double value, int digits) {
  Shown s;
  s.kind_ = Kind::Number;
  s.number_ = value;
  s.digits_ = digits;
  return s;
}

Shown Shown::text(std::string value) {
  Shown s;
  s.kind_ = Kind::Text;
  s.text_ = std::move(value);
  return s;
}

// A default-made Shown is already an empty group.
Shown Shown::group() { return Shown(); }

Shown Shown::list() {
  Shown s;
  s.kind_ = Kind::List;
  return s;
}

// The reference points into `fields_`, so the next `add` to the same group may leave it dangling.
// Names are not compared: the same name given twice makes two fields.
Shown& Shown::add(const std::string& name, Shown value) {
  fields_.emplace_back(name, std::move(value));
  return fields_.back().second;
}

Shown& Shown::append(Shown value) {
  items_.push_back(std::move(value));
  return items_.back();
}

// The limit of five lets a ValueSummary, with its five fields, stay on one line. One text, list or
// nested group among the fields is enough to rule that out.
bool Shown::shortGroup() const {
  if (kind_ != Kind::Group || fields_.empty() || fields_.size() > 5) return false;
  for (const auto& field : fields_) {
    const Kind k = field.second.kind_;
    if (k != Kind::Integer && k != Kind::Number) return false;
  }
  return true;
}

bool Shown::scalarList() const {
  if (kind_ != Kind::List || items_.empty()) return false;
  for (const Shown& item : items_) {
    if (item.kind_ != Kind::Integer && item.kind_ != Kind::Number) return false;
  }
  return true;
}

// Meant for integers and numbers alone; `shortGroup` or `scalarList` has to be asked first.
std::string Shown::scalarText() const {
  return kind_ == Kind::Integer ? text_ : numberText(number_, digits_);
}

// Walks `fields_` alone, so the node on top has to be a group; a bare scalar from the factories
// would write nothing.
void Shown::writeText(std::ostream& out, int indent) const {
  // A value stands after its name; a group or list below it, indented.
  for (const auto& [name, value] : fields_) {
    out << spaces(indent) << name << ':';
    switch (value.kind_) {
      case Kind::Integer:
        out << ' ' << value.text_ << '\n';
        break;
      case Kind::Number:
        out << ' ' << numberText(value.number_, value.digits_) << '\n';
        break;
      case Kind::Text:
        out << ' ' << value.text_ << '\n';
        break;
      case Kind::Group:
        if (value.shortGroup()) {
          // A colour or a summary reads best on one line.
          const char* separator = " ";
          for (const auto& [part, partValue] : value.fields_) {
            out << separator << part << ' ' << partValue.scalarText();
            separator = ", ";
          }
          out << '\n';
        } else {
          // For an empty group the call below has no fields to write, so " none" is the whole
          // output.
          out << (value.fields_.empty() ? " none\n" : "\n");
          value.writeText(out, indent + 2);
        }
        break;
      case Kind::List:
        if (value.scalarList()) {
          // A row of a matrix reads best on one line.
          for (const Shown& item : value.items_) out << ' ' << item.scalarText();
          out << '\n';
          break;
        }
        out << (value.items_.empty() ? " none\n" : "\n");
        for (size_t i = 0; i < value.items_.size(); ++i) {
          const Shown& item = value.items_[i];
          if (item.kind_ == Kind::Group) {
            out << spaces(indent + 2) << '[' << i + 1 << "]\n";
            item.writeText(out, indent + 4);
          } else {
            // An item has no name of its own, so it is put into a group of one field named after
            // its position, counted from 1. The recursive call then writes it like any other
            // field, as in "[2]: text".
            Shown one;
            one.add('[' + std::to_string(i + 1) + ']', item);
            one.writeText(out, indent + 2);
          }
        }
        break;
    }
  }
}

// Writes no indent before its first character and no newline after its last, because the caller
// has already placed it after a name or an indent. `indent` is that of the closing bracket; the
// contents stand two further in.
void Shown::writeJson(std::ostream& out, int indent) const {
  switch (kind_) {
    case Kind::Integer:
      out << text_;
      return;
    case Kind::Number:
      out << (std::isfinite(number_) ? numberText(number_, digits_) : "null");
      return;
    case Kind::Text:
      out << jsonString(text_);
      return;
    case Kind::Group:
      if (fields_.empty()) {
        out << "{}";
        return;
      }
      out << "{\n";
      for (size_t i = 0; i < fields_.size(); ++i) {
        out << spaces(indent + 2) << jsonString(fields_[i].first) << ": ";
        fields_[i].second.writeJson(out, indent + 2);
        out << (i + 1 < fields_.size() ? ",\n" : "\n");
      }
      out << spaces(indent) << '}';
      return;
    case Kind::List:
      if (items_.empty()) {
        out << "[]";
        return;
      }
      out << "[\n";
      for (size_t i = 0; i < items_.size(); ++i) {
        out << spaces(indent + 2);
        items_[i].writeJson(out, indent + 2);
        out << (i + 1 < items_.size() ? ",\n" : "\n");
      }
      out << spaces(indent) << ']';
      return;
  }
}

}  // namespace varnel_cli

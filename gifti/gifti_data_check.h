#pragma once
#include <cstddef>
#include <string>
#include <utility>

namespace varnel {

// Checks the text of one data block as it streams past against what its
// array's attributes promise, without keeping the data.
class GiftiDataCheck {
 public:
  virtual ~GiftiDataCheck() = default;
  // The next piece of the block's text; false as soon as it cannot be right.
  virtual bool take(const char* text, size_t length) = 0;
  // The end of the block; false when the data do not back the dimensions.
  virtual bool finish() = 0;
  // What is wrong, after a false result.
  const std::string& problem() const { return problem_; }

 protected:
  bool fail(std::string problem) {
    problem_ = std::move(problem);
    return false;
  }

 private:
  std::string problem_;
};

// XML white space, which separates numbers and may break up Base64 text.
inline bool isXmlSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

}  // namespace varnel

#pragma once
#include <cstddef>
#include <cstring>
#include <memory>
#include <string>

#include "core/binary_file.h"

namespace varnel {

// The bytes of a file being written, gathered into large blocks for the
// checked atomic writer: nothing reaches the target's name unless all of it
// was written (commit). On Windows each line ends in CR LF, as gifticlib's
// file in text mode writes it there.
class GiftiTextOutput {
 public:
  explicit GiftiTextOutput(const std::string& path);
  GiftiTextOutput(const GiftiTextOutput&) = delete;
  GiftiTextOutput& operator=(const GiftiTextOutput&) = delete;

  bool good() const { return good_; }

  void append(const char* text, size_t length) {
    if (length > kBlock - used_) {
      flush();
      if (length > kBlock) {
        good_ = good_ && writeBlock(text, length);
        return;
      }
    }
    std::memcpy(block_.get() + used_, text, length);
    used_ += length;
  }
  void append(const std::string& text) { append(text.data(), text.size()); }
  void append(char c) {
    if (used_ == kBlock) flush();
    block_[used_++] = c;
  }

  // Room for at least `bytes` bytes at the returned place; `advance` takes
  // what was written there.
  char* room(size_t bytes) {
    if (bytes > kBlock - used_) flush();
    return block_.get() + used_;
  }
  void advance(char* end) { used_ = static_cast<size_t>(end - block_.get()); }

  // Writes what is left and moves the file into place; true when all of it
  // arrived.
  bool commit();

 private:
  static constexpr size_t kBlock = size_t{1} << 18;

  void flush();
  bool writeBlock(const char* bytes, size_t length);

  AtomicFileWriter file_;
  std::unique_ptr<char[]> block_;
#ifdef _WIN32
  std::unique_ptr<char[]> lines_;  // a block with its line ends made CR LF
#endif
  size_t used_ = 0;
  bool good_;
};

}  // namespace varnel

#pragma once
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>

namespace varnel {

// The decoded bytes of one array, in memory gifticlib's free functions
// release. It grows as the data are read, up to the bytes the dimensions
// take, so a large Dim0 in a small file never allocates more than the file
// holds.
class GiftiDataBuffer {
 public:
  explicit GiftiDataBuffer(size_t limit) : limit_(limit) {}
  ~GiftiDataBuffer() { std::free(data_); }
  GiftiDataBuffer(const GiftiDataBuffer&) = delete;
  GiftiDataBuffer& operator=(const GiftiDataBuffer&) = delete;

  size_t size() const { return size_; }
  size_t limit() const { return limit_; }
  // Room for at least `bytes` more (never beyond the limit); false without memory.
  bool reserve(size_t bytes) {
    if (bytes <= capacity_ - size_) return true;
    size_t wanted = capacity_ < limit_ / 2 ? capacity_ * 2 : limit_;
    if (wanted < size_ + bytes) wanted = size_ + bytes;
    if (wanted > limit_) wanted = limit_;
    if (wanted < 64 && limit_ >= 64) wanted = 64;
    void* grown = std::realloc(data_, wanted > 0 ? wanted : 1);
    if (grown == nullptr) return false;
    data_ = static_cast<char*>(grown);
    capacity_ = wanted;
    return bytes <= capacity_ - size_;
  }
  // The free room, after reserve(); filled through grow().
  char* end() { return data_ + size_; }
  size_t room() const { return capacity_ - size_; }
  void grow(size_t bytes) { size_ += bytes; }
  bool append(const void* bytes, size_t count) {
    if (count > limit_ - size_ || !reserve(count)) return false;
    std::memcpy(data_ + size_, bytes, count);
    size_ += count;
    return true;
  }
  // The data, now the caller's to free; null when empty.
  void* release() {
    void* out = data_;
    data_ = nullptr;
    size_ = capacity_ = 0;
    return out;
  }

 private:
  size_t limit_;
  char* data_ = nullptr;
  size_t size_ = 0;
  size_t capacity_ = 0;
};

// Checks the text of one data block as it streams past against what its
// array's attributes promise and, given a buffer, decodes it there.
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

#pragma once
// What the harnesses share: a bound stand-in host, a folder of their own for
// the files an input becomes, and a reader of typed choices from the input.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

namespace varnel {
namespace fuzz {

// Binds the plug-in to a fresh stand-in and makes the harness's folder,
// removed at exit. Aborts when either cannot be had.
void startFuzzHost();

// A path in the harness's folder.
std::string workPath(const std::string& name);

// Writes the bytes as the file at path; aborts when it cannot.
void writeBytes(const std::string& path, const uint8_t* data, size_t size);

// Removes every file of the harness's folder, so one input's outputs never
// meet the next input.
void clearWorkFolder();

// Aborts with the text when an invariant of a harness does not hold: libFuzzer
// then keeps the input as a finding.
[[noreturn]] void fuzzFailure(const std::string& what);

// Takes typed choices from the front of the input; once it is used up every
// choice is zero, so each input still gives one run.
class FuzzInput {
 public:
  FuzzInput(const uint8_t* data, size_t size) : data_(data), size_(size) {}

  size_t remaining() const { return size_ - used_; }

  uint8_t byte() { return used_ < size_ ? data_[used_++] : 0; }
  bool flag() { return (byte() & 1) != 0; }

  template <class T>
  T value() {
    T v{};
    const size_t n = remaining() < sizeof v ? remaining() : sizeof v;
    if (n > 0) std::memcpy(&v, data_ + used_, n);
    used_ += n;
    return v;
  }

  // A number from 0 to limit, both included.
  uint32_t upTo(uint32_t limit) {
    const uint32_t v = value<uint32_t>();
    return limit == UINT32_MAX ? v : v % (limit + 1);
  }

  // Up to `limit` bytes as a text; zero bytes may be among them.
  std::string text(size_t limit) {
    const size_t n = upTo(static_cast<uint32_t>(limit));
    const size_t taken = n < remaining() ? n : remaining();
    std::string t(reinterpret_cast<const char*>(data_ + used_), taken);
    used_ += taken;
    return t;
  }

  // Fills the bytes from the input, zeros once it is used up.
  void fill(void* target, size_t bytes) {
    const size_t n = remaining() < bytes ? remaining() : bytes;
    if (n > 0) std::memcpy(target, data_ + used_, n);
    if (n < bytes) std::memset(static_cast<char*>(target) + n, 0, bytes - n);
    used_ += n;
  }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t used_ = 0;
};

}  // namespace fuzz
}  // namespace varnel

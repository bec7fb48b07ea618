#pragma once
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace varnel {

// Sequential reads from a file that refuse to go past its end, so a count
// read from the file can never make us allocate more than the file holds.
class BinaryFileReader {
 public:
  explicit BinaryFileReader(const std::string& path);
  ~BinaryFileReader();
  BinaryFileReader(const BinaryFileReader&) = delete;
  BinaryFileReader& operator=(const BinaryFileReader&) = delete;

  bool isOpen() const { return file_ != nullptr; }
  uint64_t remaining() const { return remaining_; }

  bool readBytes(void* target, uint64_t bytes);
  template <class T>
  bool readValue(T& value) {
    return readBytes(&value, sizeof(T));
  }
  // Reads count values into a new array; false for a negative count or one
  // the rest of the file cannot hold.
  template <class T>
  bool readArray(int64_t count, std::vector<T>& values) {
    if (count < 0 || static_cast<uint64_t>(count) > remaining_ / sizeof(T)) return false;
    values.resize(static_cast<size_t>(count));
    return readBytes(values.data(), static_cast<uint64_t>(count) * sizeof(T));
  }

 private:
  std::unique_ptr<char[]> buffer_;  // the stream's, freed after it is closed
  std::FILE* file_ = nullptr;
  uint64_t remaining_ = 0;
};

// A new name in the folder of path for a file that is renamed onto path once
// complete. It is short, whatever the length of the target's own name.
std::string temporaryPathBeside(const std::string& path);

// Writes a file beside its target and renames it into place on commit, so a
// failed write never leaves a half-written file under the target's name.
class AtomicFileWriter {
 public:
  explicit AtomicFileWriter(std::string path);
  ~AtomicFileWriter();  // discards the file unless committed
  AtomicFileWriter(const AtomicFileWriter&) = delete;
  AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

  bool isOpen() const { return file_ != nullptr; }
  bool writeBytes(const void* data, uint64_t bytes);
  template <class T>
  bool writeValue(const T& value) {
    return writeBytes(&value, sizeof(T));
  }
  template <class T>
  bool writeArray(const T* values, uint64_t count) {
    return writeBytes(values, count * sizeof(T));
  }
  // Closes the file and moves it into place; true when all of it arrived.
  bool commit();

 private:
  void discard();

  std::string path_;
  std::string tempPath_;
  std::unique_ptr<char[]> buffer_;  // the stream's, freed after it is closed
  std::FILE* file_ = nullptr;
  bool failed_ = false;
};

}  // namespace varnel

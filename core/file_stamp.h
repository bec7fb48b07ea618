#pragma once
#include <cstdint>
#include <string>

namespace varnel {

// What tells one state of a file from another: whether a regular file is
// there, which file it is (a file renamed into place is another one), its
// size and its last write, to the finest the system keeps it.
struct FileStamp {
  bool exists = false;
  uint64_t device = 0, file = 0;
  uint64_t size = 0;
  int64_t modified = 0;

  bool operator==(const FileStamp& other) const {
    return exists == other.exists && device == other.device && file == other.file &&
           size == other.size && modified == other.modified;
  }
  bool operator!=(const FileStamp& other) const { return !(*this == other); }
};

FileStamp fileStamp(const std::string& path);

// True when a file is at path now and it is not the one `before` found there:
// it was written since.
bool writtenSince(const std::string& path, const FileStamp& before);

}  // namespace varnel

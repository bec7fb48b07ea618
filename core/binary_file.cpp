#include "core/binary_file.h"

#ifdef _WIN32
#include <process.h>
static int processId() { return _getpid(); }
#else
#include <unistd.h>
static int processId() { return static_cast<int>(getpid()); }
#endif

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

namespace varnel {

BinaryFileReader::BinaryFileReader(const std::string& path) {
  std::error_code error;
  const auto size = std::filesystem::file_size(path, error);
  if (error) return;
  file_ = std::fopen(path.c_str(), "rb");
  remaining_ = size;
}

BinaryFileReader::~BinaryFileReader() {
  if (file_ != nullptr) std::fclose(file_);
}

bool BinaryFileReader::readBytes(void* target, uint64_t bytes) {
  if (file_ == nullptr || bytes > remaining_) return false;
  if (bytes == 0) return true;
  if (std::fread(target, 1, bytes, file_) != bytes) return false;
  remaining_ -= bytes;
  return true;
}

std::string temporaryPathBeside(const std::string& path) {
  static std::atomic<unsigned> counter{0};
  const std::filesystem::path target(path);
  // Unique per process and call, so parallel writers of one target never clash.
  const std::string name =
      ".varnel-" + std::to_string(processId()) + "-" + std::to_string(counter++) + ".tmp";
  return (target.parent_path() / name).string();
}

AtomicFileWriter::AtomicFileWriter(std::string path)
    : path_(std::move(path)), tempPath_(temporaryPathBeside(path_)) {
  // "x": never write through a file that is already there.
  file_ = std::fopen(tempPath_.c_str(), "wbx");
}

AtomicFileWriter::~AtomicFileWriter() { discard(); }

bool AtomicFileWriter::writeBytes(const void* data, uint64_t bytes) {
  if (file_ == nullptr || failed_) return false;
  if (bytes != 0 && std::fwrite(data, 1, bytes, file_) != bytes) failed_ = true;
  return !failed_;
}

bool AtomicFileWriter::commit() {
  if (file_ == nullptr) return false;
  const bool flushed = std::fflush(file_) == 0;
  const bool closed = std::fclose(file_) == 0;
  file_ = nullptr;
  if (failed_ || !flushed || !closed) {
    std::remove(tempPath_.c_str());
    return false;
  }
  std::error_code error;
  std::filesystem::rename(tempPath_, path_, error);
  if (error) {
    std::remove(tempPath_.c_str());
    return false;
  }
  return true;
}

void AtomicFileWriter::discard() {
  if (file_ == nullptr) return;
  std::fclose(file_);
  file_ = nullptr;
  std::remove(tempPath_.c_str());
}

}  // namespace varnel

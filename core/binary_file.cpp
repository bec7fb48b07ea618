#include "core/binary_file.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <new>
#include <string>
#include <system_error>

#include "core/run_files.h"
#include "core/write_failure.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
// Windows' C runtime does not take fopen's "x": create exclusively by hand.
static std::FILE* createNewFile(const std::string& path) {
  const int fd =
      _open(path.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY, _S_IREAD | _S_IWRITE);
  if (fd < 0) return nullptr;
  std::FILE* file = _fdopen(fd, "wb");
  if (file == nullptr) _close(fd);
  return file;
}
#else
// "x": never write through a file that is already there.
static std::FILE* createNewFile(const std::string& path) { return std::fopen(path.c_str(), "wbx"); }
#endif

namespace varnel {
namespace {

// 64 KiB of buffer for the stream, held by the caller: glibc's setvbuf keeps
// its own block of a few KiB when given no buffer, whatever size is asked.
// Values and short lists go through it in few calls; arrays larger than it
// go straight between the file and their place, as they would with any.
void giveBuffer(std::FILE* file, std::unique_ptr<char[]>& buffer) {
  constexpr size_t kBufferBytes = size_t{64} << 10;
  buffer.reset(new (std::nothrow) char[kBufferBytes]);
  if (buffer) std::setvbuf(file, buffer.get(), _IOFBF, kBufferBytes);
}

}  // namespace

BinaryFileReader::BinaryFileReader(const std::string& path) {
  std::error_code error;
  const auto size = std::filesystem::file_size(path, error);
  if (error) return;
  file_ = std::fopen(path.c_str(), "rb");
  // Files of megabytes are read a value or a list at a time.
  if (file_ != nullptr) giveBuffer(file_, buffer_);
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
  // Unique per machine, process and call, so parallel writers of one target
  // never clash; entered before it is made, so an interrupted run can take it
  // away.
  const std::string name = runFilePrefix() + "-" + std::to_string(counter++) + ".tmp";
  const std::string temporary = (target.parent_path() / name).string();
  registerTemporaryFile(temporary, path);
  return temporary;
}

AtomicFileWriter::AtomicFileWriter(std::string path)
    : path_(std::move(path)), tempPath_(temporaryPathBeside(path_)) {
  errno = 0;
  file_ = createNewFile(tempPath_);
  if (file_ == nullptr) noteWriteFailure(path_, errno);
  // Outputs run to megabytes, written a value or a list at a time.
  if (file_ != nullptr) giveBuffer(file_, buffer_);
}

AtomicFileWriter::~AtomicFileWriter() { discard(); }

bool AtomicFileWriter::writeBytes(const void* data, uint64_t bytes) {
  if (file_ == nullptr || failed_) return false;
  // A write of a megabyte or more is handed to the kernel a megabyte at a
  // time: for longer ones it caches the file in 2 MiB pages, which cost ten
  // times as much to clear and map as the same bytes in smaller ones.
  constexpr uint64_t kLargestWrite = uint64_t{1} << 20;
  const char* from = static_cast<const char*>(data);
  while (bytes != 0 && !failed_) {
    const uint64_t piece = std::min(bytes, kLargestWrite);
    errno = 0;
    if (std::fwrite(from, 1, piece, file_) != piece) {
      failed_ = true;
      noteWriteFailure(path_, errno);
    }
    from += piece;
    bytes -= piece;
  }
  return !failed_;
}

bool AtomicFileWriter::commit() {
  if (file_ == nullptr) return false;
  errno = 0;
  const bool flushed = std::fflush(file_) == 0;
  if (!flushed) noteWriteFailure(path_, errno);
  errno = 0;
  const bool closed = std::fclose(file_) == 0;
  if (!closed) noteWriteFailure(path_, errno);
  file_ = nullptr;
  if (failed_ || !flushed || !closed) {
    std::remove(tempPath_.c_str());
    return false;
  }
  std::error_code error;
  std::filesystem::rename(tempPath_, path_, error);
  if (error) {
    noteWriteFailure(path_, error.value());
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

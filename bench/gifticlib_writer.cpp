/*
 * Gives gifticlib's writer an all-or-nothing result. The image goes to a temporary path, the end
 * of that file is read back, and only a file that passes is renamed to the target. A failure at
 * any of these steps removes the temporary and returns false.
 */
#include "bench/gifticlib_writer.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "core/binary_file.h"
#include "gifti/gifti_encoding.h"

namespace varnel {
namespace {

// gifticlib reports no write error, but ends every file with the closing
// GIFTI tag: a file that ends otherwise was cut short.
bool endsWithClosingTag(const std::string& path) {
  constexpr const char* kClosingTag = "</GIFTI>";
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return false;
  char tail[64] = {};
  size_t length = 0;
  if (std::fseek(file, 0, SEEK_END) == 0) {
    const long size = std::ftell(file);
    // Reads at most the last 64 bytes: a 1000-byte file is read from offset 936, a 40-byte file
    // from 0. An empty file or a failed seek leaves length at 0, which ends in false.
    const long start =
        size > static_cast<long>(sizeof tail) ? size - static_cast<long>(sizeof tail) : 0;
    if (size > 0 && std::fseek(file, start, SEEK_SET) == 0)
      length = std::fread(tail, 1, static_cast<size_t>(size - start), file);
  }
  std::fclose(file);
  while (length > 0 && (tail[length - 1] == '\n' || tail[length - 1] == '\r' ||
                        tail[length - 1] == ' ' || tail[length - 1] == '\t'))
    --length;
  const size_t tagLength = std::strlen(kClosingTag);
  // The length test comes first, since with fewer than 8 bytes left the pointer would fall before
  // the buffer.
  return length >= tagLength && std::memcmp(tail + length - tagLength, kClosingTag, tagLength) == 0;
}

}  // namespace

bool writeGiftiImage(gifti_image& image, const std::string& path) {
  quietGiftiLibrary();
  // The level is a setting of the library, not of the image, so it must be set before the write
  // and stays in force afterwards.
  gifti_set_zlevel(kGZipLevel);
  const std::string temporary = temporaryPathBeside(path);
  if (gifti_write_image(&image, temporary.c_str(), 1) != 0 || !endsWithClosingTag(temporary)) {
    std::remove(temporary.c_str());
    return false;
  }
  std::error_code error;
  std::filesystem::rename(temporary, path, error);
  if (error) std::remove(temporary.c_str());
  return !error;
}

}  // namespace varnel

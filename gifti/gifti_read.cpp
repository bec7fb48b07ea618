#include "gifti/gifti_read.h"

#include <filesystem>
#include <system_error>

#include "core/text_format.h"
#include "gifti/gifti_file_check.h"

namespace varnel {

GiftiImagePtr readGiftiImage(const std::string& path, bool withData, std::string& problem) {
  problem.clear();
  // Only a regular file is read at all: a FIFO would never end.
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) return nullptr;
  std::string what;
  if (!checkGiftiFile(path, what)) {
    problem = formatText("GIFTI file %s, %s", path.c_str(), what.c_str());
    return nullptr;
  }
  return GiftiImagePtr(gifti_read_image(path.c_str(), withData ? 1 : 0));
}

}  // namespace varnel

#include "gifti/gifti_read.h"

#include "core/text_format.h"
#include "gifti/gifti_file_check.h"

namespace varnel {

GiftiImagePtr readGiftiImage(const std::string& path, bool withData, std::string& problem) {
  std::string what;
  if (!checkGiftiFile(path, what)) {
    problem = formatText("GIFTI file %s: %s", path.c_str(), what.c_str());
    return nullptr;
  }
  GiftiImagePtr image(gifti_read_image(path.c_str(), withData ? 1 : 0));
  if (!image) problem = formatText("GIFTI file %s: gifticlib could not read it", path.c_str());
  return image;
}

}  // namespace varnel

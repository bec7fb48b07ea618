#include "gifti/gifti_read.h"

#include "gifti/gifti_file_check.h"

namespace varnel {

GiftiImagePtr readGiftiImage(const std::string& path, bool withData, std::string& problem) {
  if (!checkGiftiFile(path, problem)) return nullptr;
  GiftiImagePtr image(gifti_read_image(path.c_str(), withData ? 1 : 0));
  if (!image) problem = "gifticlib could not read it";
  return image;
}

}  // namespace varnel

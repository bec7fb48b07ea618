#pragma once
#include <gifti_io.h>

#include <memory>

namespace varnel {

struct GiftiImageDeleter {
  void operator()(gifti_image* image) const {
    if (image != nullptr) gifti_free_image(image);
  }
};

// A GIFTI image of the library's that is freed with the library's own call.
using GiftiImagePtr = std::unique_ptr<gifti_image, GiftiImageDeleter>;

}  // namespace varnel

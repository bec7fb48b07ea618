#pragma once
#include <memory>

// gifticlib's header declares its functions without C linkage for C++. Every
// file of ours takes the library through this header, so it is always seen
// inside extern "C" first.
extern "C" {
#include <gifti_io.h>
}
#ifdef _WIN32
// nifticlib's zlib wrapper renames these to their 64-bit forms on Windows.
#undef fseek
#undef ftell
#endif

namespace varnel {

struct GiftiImageDeleter {
  void operator()(gifti_image* image) const {
    if (image != nullptr) gifti_free_image(image);
  }
};

// gifticlib's own notes on standard error say nothing our check and messages
// do not, and some are wrong (a time series "should be" a point set).
inline void quietGiftiLibrary() { gifti_set_verb(0); }

// A GIFTI image of the library's that is freed with the library's own call.
using GiftiImagePtr = std::unique_ptr<gifti_image, GiftiImageDeleter>;

}  // namespace varnel

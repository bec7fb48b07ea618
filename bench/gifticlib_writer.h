#pragma once
#include <string>

#include "gifti/gifti_image.h"

namespace varnel {

// An image written by gifticlib's own writer, the yardstick of our streaming
// writer (gifti_stream_writer.h) in the benchmarks: into a temporary file
// beside the target, checked to be complete, then renamed into place, as our
// writer does. False when any of it failed; the target is then as it was.
bool writeGiftiImage(gifti_image& image, const std::string& path);

}  // namespace varnel

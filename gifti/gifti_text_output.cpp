/*
 * Hands gathered text to the atomic file writer and remembers a failure in good_, after which
 * flush writes nothing more and commit fails.
 */
#include "gifti/gifti_text_output.h"

#include <algorithm>
#include <cstdint>

namespace varnel {

GiftiTextOutput::GiftiTextOutput(const std::string& path)
    : file_(path),
      block_(new char[kBlock]),
#ifdef _WIN32
      lines_(new char[2 * kBlock]),
#endif
      good_(file_.isOpen()) {
}

bool GiftiTextOutput::writeBlock(const char* bytes, size_t length) {
#ifdef _WIN32
  while (length > 0) {
    const size_t piece = std::min(length, kBlock);
    char* to = lines_.get();
    // A piece of nothing but newlines doubles in size, which is why lines_ holds two blocks.
    for (size_t i = 0; i < piece; ++i) {
      if (bytes[i] == '\n') *to++ = '\r';
      *to++ = bytes[i];
    }
    if (!file_.writeBytes(lines_.get(), static_cast<uint64_t>(to - lines_.get()))) return false;
    bytes += piece;
    length -= piece;
  }
  return true;
#else
  return file_.writeBytes(bytes, length);
#endif
}

void GiftiTextOutput::flush() {
  if (used_ > 0) good_ = good_ && writeBlock(block_.get(), used_);
  // Emptied after a failure too, so that append and room still find space.
  used_ = 0;
}

bool GiftiTextOutput::commit() {
  flush();
  return good_ && file_.commit();
}

}  // namespace varnel

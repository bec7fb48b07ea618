#include "gifti/gifti_text_output.h"

namespace varnel {

GiftiTextOutput::GiftiTextOutput(const std::string& path)
    : file_(path), block_(new char[kBlock]), good_(file_.isOpen()) {}

void GiftiTextOutput::flush() {
  if (used_ > 0) good_ = good_ && file_.writeBytes(block_.get(), used_);
  used_ = 0;
}

bool GiftiTextOutput::commit() {
  flush();
  return good_ && file_.commit();
}

}  // namespace varnel

/*
 * Answers both GIFTI header report requests with a log line and false, without using the image or
 * the other arguments.
 */
#include "report/gifti_report.h"

#include "plugin/host_callbacks.h"

namespace varnel {

bool reportGiftiHeader(const gifti_image*, bool, bool, const std::string&) {
  ktLogText("GIFTI header reports are not available in this build.");
  return false;
}

bool printGiftiHeader(bool, bool) {
  ktLogText("GIFTI header reports are not available in this build.");
  return false;
}

}  // namespace varnel

#include "report/gifti_report.h"

#include "plugin/host_callbacks.h"

namespace varnel {

bool printGiftiHeader(bool, bool) {
  ktLogText("GIFTI header reports are not available in this build.");
  return false;
}

}  // namespace varnel

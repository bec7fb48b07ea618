#include "mtc/mtc_report.h"

#include "hostapi/host_callbacks.h"

namespace varnel {

bool printMTCHeader(const std::string&, bool, bool, bool) {
  ktLogText("Header reports of this file type are not available in this build.");
  return false;
}

}  // namespace varnel

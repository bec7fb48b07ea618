#include "mtc/mtc_export.h"

#include "hostapi/host_callbacks.h"

namespace varnel {

bool exportTimeCourseToGifti(const std::string&, bool, bool) {
  ktLogText("Export of mesh time courses is not available in this build.");
  return false;
}

}  // namespace varnel

#include "mtc/mtc_import.h"

#include "hostapi/host_callbacks.h"

namespace varnel {

bool importTimeCourseFromGifti(const gifti_image&, const std::string&, bool, bool) {
  ktLogText("GIFTI time series import is not available in this build.");
  return false;
}

}  // namespace varnel

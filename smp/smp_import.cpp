#include "smp/smp_import.h"

#include "hostapi/host_callbacks.h"

namespace varnel {

bool importSurfaceMapsFromGifti(const gifti_image&, const std::string&, bool, bool) {
  ktLogText("GIFTI surface map import is not available in this build.");
  return false;
}

}  // namespace varnel

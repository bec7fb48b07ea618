#include "smp/smp_export.h"

#include "hostapi/host_callbacks.h"

namespace varnel {

bool exportSurfaceMapsToGifti(const std::string&, bool, bool) {
  ktLogText("Export of surface maps is not available in this build.");
  return false;
}

}  // namespace varnel

#include "poi/poi_export.h"

#include "hostapi/host_callbacks.h"

namespace varnel {

bool exportPOIToGifti(const std::string&, bool, bool) {
  ktLogText("Export of patches of interest is not available in this build.");
  return false;
}

}  // namespace varnel

#include "poi/poi_import.h"

#include "hostapi/host_callbacks.h"

namespace varnel {

bool importPOIFromGifti(const gifti_image&, const std::string&, bool, bool) {
  ktLogText("GIFTI label table import is not available in this build.");
  return false;
}

}  // namespace varnel

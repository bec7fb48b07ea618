#include "gifti/gifti_export_write.h"

#include "core/text_format.h"
#include "gifti/gifti_write.h"
#include "hostapi/host_callbacks.h"

namespace varnel {

bool writeExportedImage(gifti_image* image, const std::string& output) {
  if (image == nullptr || !writeGiftiImage(*image, output)) {
    ktLogText("Export to GIfTI format did not succeed.");
    return false;
  }
  ktLogText(formatText("Exported to GIfTI format, name:\n %s", output.c_str()));
  return true;
}

}  // namespace varnel

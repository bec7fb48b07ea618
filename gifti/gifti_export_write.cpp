#include "gifti/gifti_export_write.h"

#include "core/text_format.h"
#include "gifti/gifti_stream_writer.h"
#include "gifti/gifti_text.h"
#include "hostapi/host_callbacks.h"

namespace varnel {

GiftiMetadataEntry exportedMetadata(const char* name, const std::string& value) {
  return {name, giftiCharacterData(value)};
}

namespace {

bool tellExportOutcome(bool written, const std::string& output) {
  if (!written) {
    ktLogText("Export to GIfTI format did not succeed.");
    return false;
  }
  ktLogText(formatText("Exported to GIfTI format, name:\n %s", output.c_str()));
  return true;
}

}  // namespace

bool writeExportedOutline(const std::optional<GiftiOutline>& outline, const std::string& output) {
  return tellExportOutcome(outline && writeGiftiOutline(*outline, output), output);
}

}  // namespace varnel

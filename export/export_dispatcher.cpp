#include "export/export_dispatcher.h"

#include "plugin/host_callbacks.h"
#include "plugin/text_format.h"

namespace varnel {

bool exportToGifti(int fileTypeId, bool useCurrentFile, bool doBinaryExport, bool doExportColors) {
  ktLogText(formatText("Export (FileTypeId %d, UseCurrentFile %d, DoBinaryExport %d, "
                       "DoExportColors %d) is not available in this build.",
                       fileTypeId, useCurrentFile, doBinaryExport, doExportColors));
  return false;
}

}  // namespace varnel

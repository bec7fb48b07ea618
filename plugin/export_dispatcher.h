#pragma once

namespace varnel {

// "Export": converts a chosen file or the host's current object to GIFTI.
bool exportToGifti(int fileTypeId, bool useCurrentFile, bool doBinaryExport, bool doExportColors);

}  // namespace varnel

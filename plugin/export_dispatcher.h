#pragma once
#include "kinds/export_choices.h"

namespace varnel {

// "Export": converts a chosen file or the host's current object to GIFTI.
bool exportToGifti(int fileTypeId, bool useCurrentFile, bool doBinaryExport, bool doExportColors,
                   const ExportChoices& choices = ExportChoices());

}  // namespace varnel

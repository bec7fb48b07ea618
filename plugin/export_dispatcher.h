#pragma once
#include "gifti/gifti_encoding.h"
#include "kinds/export_choices.h"

namespace varnel {

// "Export": converts a chosen file or the host's current object to GIFTI,
// its arrays in the encoding given (the surface's colour file keeps its own).
bool exportToGifti(int fileTypeId, bool useCurrentFile, bool doBinaryExport, bool doExportColors,
                   GiftiEncoding encoding = GiftiEncoding::Ascii,
                   const ExportChoices& choices = ExportChoices());

}  // namespace varnel

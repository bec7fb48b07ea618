/*
 * Turns an export request into one call of the kind's export function, asking for an input file
 * first unless the host's current object is the source.
 */
#include "plugin/export_dispatcher.h"

#include <optional>
#include <string>

#include "hostapi/file_dialog.h"
#include "plugin/data_kinds.h"

namespace varnel {

bool exportToGifti(int fileTypeId, bool useCurrentFile, bool doBinaryExport, bool doExportColors,
                   GiftiEncoding encoding, const ExportChoices& choices) {
  const DataKind* kind = dataKind(fileTypeId);
  // GIFTI itself and unknown kinds have nothing to export.
  if (kind == nullptr || kind->exportFile == nullptr) return true;
  // Stays as it is when no file is asked for; the second field passed below is then false.
  std::string input = "none";
  if (!useCurrentFile) {
    const std::optional<std::string> chosen =
        askForFileOrTell(kind->names->exportDialog, kExportFileNameBufferSize);
    if (!chosen) return false;
    input = *chosen;
  }
  return kind->exportFile(
      {input, !useCurrentFile, doBinaryExport, doExportColors, encoding, choices});
}

}  // namespace varnel

/*
 * Routes an export request to the converter for its file type. exportToGifti finds the type's row
 * in a constant table, asks the user for an input file unless the current one is wanted, and hands
 * path and options to the row's function, whose result it returns. Only the surface row leads to a
 * conversion; the others log a message and report failure.
 */
#include "export/export_dispatcher.h"

#include <optional>
#include <string>

#include "export/surface_export.h"
#include "plugin/file_dialog.h"
#include "plugin/host_callbacks.h"

namespace varnel {
namespace {

using Converter = bool (*)(const std::string& path, bool fromFile, bool doBinaryExport,
                           bool doExportColors);

struct ExportRow {
  int fileTypeId;
  const char* dialogTitle;
  const char* filter;
  const char* noFileMessage;
  Converter convert;
};

// Takes the parameters of Converter so that the table needs no special case; a file dialog, if
// wanted, still comes before this message.
bool timeCourseExportMissing(const std::string&, bool, bool, bool) {
  ktLogText("Export of mesh time courses is not available in this build.");
  return false;
}

bool surfaceMapExportMissing(const std::string&, bool, bool, bool) {
  ktLogText("Export of surface maps is not available in this build.");
  return false;
}

bool patchExportMissing(const std::string&, bool, bool, bool) {
  ktLogText("Export of patches of interest is not available in this build.");
  return false;
}

const ExportRow kExportRows[] = {
    {2, "Please select the Ardanis surface file", "*.srf",
     "No surface file was selected. Procedure finished.", exportSurfaceToGifti},
    {3, "Please select the Ardanis mesh time course file", "*.mtc",
     "No mesh time course file was selected. Procedure finished.", timeCourseExportMissing},
    {4, "Please select the Ardanis surface map file", "*.smp",
     "No surface map file was selected. Procedure finished.", surfaceMapExportMissing},
    {5, "Please select the Ardanis patch of interest file", "*.poi",
     "No *.poi file was selected. Procedure finished.", patchExportMissing},
};

// The pointer leads into the constant table, so it stays valid; null means that no row has this
// id.
const ExportRow* exportRow(int fileTypeId) {
  for (const ExportRow& row : kExportRows) {
    if (row.fileTypeId == fileTypeId) return &row;
  }
  return nullptr;
}

}  // namespace

bool exportToGifti(int fileTypeId, bool useCurrentFile, bool doBinaryExport, bool doExportColors) {
  const ExportRow* row = exportRow(fileTypeId);
  // GIFTI itself and unknown kinds have nothing to export.
  if (row == nullptr) return true;
  // Stays as the path when the current file is used; fromFile is then false.
  std::string input = "none";
  if (!useCurrentFile) {
    const std::optional<std::string> chosen =
        askForFile(row->dialogTitle, row->filter, kExportFileNameBufferSize);
    if (!chosen) {
      ktMessageBox(row->noFileMessage);
      return false;
    }
    input = *chosen;
  }
  return row->convert(input, !useCurrentFile, doBinaryExport, doExportColors);
}

}  // namespace varnel

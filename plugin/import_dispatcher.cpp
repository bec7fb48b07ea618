#include "plugin/import_dispatcher.h"

#include <optional>
#include <string>

#include "core/text_format.h"
#include "gifti/gifti_classification.h"
#include "gifti/gifti_read.h"
#include "gifti/gifti_report.h"
#include "hostapi/file_dialog.h"
#include "hostapi/host_callbacks.h"
#include "plugin/data_kinds.h"

namespace varnel {
namespace {

// Reads a GIFTI file with its data and logs its header report; logs what is
// wrong with a file that cannot be read.
GiftiImagePtr readAndReport(const std::string& path) {
  std::string problem;
  GiftiImagePtr image = readGiftiImage(path, true, problem);
  if (image) {
    reportGiftiHeader(image.get(), false, true, path);
  } else {
    ktLogText(!problem.empty() ? problem
                               : formatText("The GIFTI file %s could not be read.", path.c_str()));
  }
  return image;
}

}  // namespace

bool importFromGifti(int fileTypeId, bool printToLogtab, bool openInHost, bool reverseWinding,
                     bool addColorsFile) {
  const DataKind* dialogKind = dataKind(fileTypeId);
  std::optional<std::string> dataPath;
  std::optional<std::string> colorsPath;
  const char* const giftiFilter = fileKind(kGiftiFileType).filter;
  if (dialogKind != nullptr && dialogKind->names->importDialogTitle != nullptr) {
    dataPath = askForFile(dialogKind->names->importDialogTitle, giftiFilter);
    // Colours come only with a surface file, and a cancelled colours dialog
    // just means none.
    if (dataPath && dialogKind->importAsksForColors && addColorsFile) {
      colorsPath = askForFile("Please select the GIFTI colors file", giftiFilter);
    }
  }
  if (!dataPath) {
    ktMessageBox("No GIFTI file was selected. Procedure finished.");
    return false;
  }

  GiftiImagePtr data = readAndReport(*dataPath);
  if (!data) return false;
  // An unreadable colours file leaves the surface without colours.
  GiftiImagePtr colors;
  if (colorsPath) colors = readAndReport(*colorsPath);

  const DataKind* kind = dataKind(static_cast<int>(classifyGiftiImage(*data)));
  if (kind == nullptr || kind->importFile == nullptr) {
    ktLogText("GIfTI filetype not supported (check INTENT code by making headerdump).");
    return false;
  }
  const bool imported =
      kind->importFile({*data, *dataPath, printToLogtab, openInHost, reverseWinding, colors.get()});
  if (imported) ktLogText(kind->importedMessage);
  return imported;
}

}  // namespace varnel

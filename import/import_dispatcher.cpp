#include "import/import_dispatcher.h"

#include <optional>
#include <string>

#include "formats/gifti_image.h"
#include "import/gifti_classification.h"
#include "import/surface_import.h"
#include "plugin/file_dialog.h"
#include "plugin/host_callbacks.h"
#include "plugin/text_format.h"
#include "report/gifti_report.h"

namespace varnel {
namespace {

constexpr int kSurfaceFileType = 2;

// The data dialog's title for a FileTypeId, or null when that type shows none.
const char* dataDialogTitle(int fileTypeId) {
  switch (fileTypeId) {
    case 2:
      return "Please select the GIFTI surface file";
    case 3:
      return "Please select the GIFTI time series file";
    case 4:
      return "Please select the GIFTI statistical file";
    case 5:
      return "Please select the GIFTI label file";
    default:
      return nullptr;
  }
}

// Reads a GIFTI file with its data and logs its header report.
GiftiImagePtr readAndReport(const std::string& path) {
  GiftiImagePtr image(gifti_read_image(path.c_str(), 1));
  if (image) reportGiftiHeader(image.get(), false, true, path);
  return image;
}

// Importers whose work has not been built yet.
bool notAvailable(const char* what) {
  ktLogText(formatText("GIFTI %s import is not available in this build.", what));
  return false;
}

bool succeeded(bool imported, const char* message) {
  if (imported) ktLogText(message);
  return imported;
}

}  // namespace

bool importFromGifti(int fileTypeId, bool printToLogtab, bool openInHost, bool reverseWinding,
                     bool addColorsFile) {
  std::optional<std::string> dataPath;
  std::optional<std::string> colorsPath;
  if (const char* title = dataDialogTitle(fileTypeId)) {
    dataPath = askForFile(title, "*.gii");
    // Colours come only with a surface file, and a cancelled colours dialog
    // just means none.
    if (dataPath && fileTypeId == kSurfaceFileType && addColorsFile) {
      colorsPath = askForFile("Please select the GIFTI colors file", "*.gii");
    }
  }
  if (!dataPath) {
    ktMessageBox("No GIFTI file was selected. Procedure finished.");
    return false;
  }

  GiftiImagePtr data = readAndReport(*dataPath);
  if (!data) {
    ktLogText(formatText("The GIFTI file %s could not be read.", dataPath->c_str()));
    return false;
  }
  // An unreadable colours file leaves the surface without colours.
  GiftiImagePtr colors;
  if (colorsPath) colors = readAndReport(*colorsPath);

  switch (classifyGiftiImage(*data)) {
    case GiftiImportKind::Surface:
      return succeeded(importSurfaceFromGifti(*data, *dataPath, printToLogtab, openInHost,
                                              reverseWinding, colors.get()),
                       "GIFTI surface successfully imported.");
    case GiftiImportKind::TimeCourse:
      return notAvailable("time series");
    case GiftiImportKind::SurfaceMap:
      return notAvailable("surface map");
    case GiftiImportKind::Patches:
      return notAvailable("label table");
    case GiftiImportKind::Unsupported:
      break;
  }
  ktLogText("GIfTI filetype not supported (check INTENT code by making headerdump).");
  return false;
}

}  // namespace varnel

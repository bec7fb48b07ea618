#include "plugin/import_dispatcher.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/failure_texts.h"
#include "core/text_format.h"
#include "gifti/gifti_classification.h"
#include "gifti/gifti_read.h"
#include "gifti/gifti_report.h"
#include "hostapi/file_dialog.h"
#include "hostapi/host_callbacks.h"
#include "plugin/data_kinds.h"

namespace varnel {
namespace {

// Reads a GIFTI file with its data; logs what is wrong with a file that
// cannot be read.
GiftiImagePtr readImage(const std::string& path, std::vector<GiftiUnknownIntent>& unknown) {
  std::string problem;
  GiftiFileRead read;
  if (!readGiftiImage(path, GiftiReadDepth::Data, read, problem)) {
    ktLogText(!problem.empty()
                  ? problem
                  : formatText(failureFormat(Failure::GiftiFileUnreadable), path.c_str()));
    return nullptr;
  }
  unknown = std::move(read.unknownIntents);
  return std::move(read.image);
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
    ktMessageBox(formatText(failureFormat(Failure::NoFileSelected),
                            fileKind(kGiftiFileType).printDialog.selected));
    return false;
  }

  std::vector<GiftiUnknownIntent> unknown;
  GiftiImagePtr data = readImage(*dataPath, unknown);
  if (!data) return false;
  const GiftiImportKind importKind = classifyGiftiImage(*data);
  // An intent the reader does not know is refused only where its values would be taken.
  if (!unknown.empty() && giftiImportTakesEveryArray(importKind)) {
    ktLogText(unknownIntentLine(*dataPath, unknown.front()));
    return false;
  }
  reportGiftiHeader(data.get(), false, true, *dataPath);
  // An unreadable colours file leaves the surface without colours; only its
  // labels are taken, never an array of an unknown intent.
  GiftiImagePtr colors;
  if (colorsPath) {
    std::vector<GiftiUnknownIntent> ignored;
    colors = readImage(*colorsPath, ignored);
    if (colors) reportGiftiHeader(colors.get(), false, true, *colorsPath);
  }

  const DataKind* kind = dataKind(static_cast<int>(importKind));
  if (kind == nullptr || kind->importFile == nullptr) {
    ktLogText(failureFormat(Failure::NoImportForIntents));
    return false;
  }
  const bool imported =
      kind->importFile({*data, *dataPath, printToLogtab, openInHost, reverseWinding, colors.get()});
  if (imported) ktLogText(kind->importedMessage);
  return imported;
}

}  // namespace varnel

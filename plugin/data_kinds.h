#pragma once
#include <string>

#include "core/file_kinds.h"
#include "gifti/gifti_image.h"
#include "hostapi/file_dialog.h"

namespace varnel {

// What the import dispatcher hands the importer of a kind.
struct ImportRequest {
  const gifti_image& data;
  const std::string& path;
  bool printToLogtab;
  bool openInHost;
  bool reverseWinding;
  const gifti_image* colors;  // null without a colours file
};

// One kind of file: its dialogs and its print, export and import operations.
// A null operation or title means the kind has none.
struct DataKind {
  FileTypeId fileTypeId;
  FileDialogTexts exportDialog;
  FileDialogTexts printDialog;
  bool printHasCurrentObject;  // false: Print always asks for a file
  const char* importDialogTitle;
  bool importAsksForColors;
  const char* importedMessage;
  bool (*print)(const std::string& path, bool fromFile, bool toFile, bool toLog);
  bool (*exportFile)(const std::string& path, bool fromFile, bool doBinaryExport,
                     bool doExportColors);
  bool (*importFile)(const ImportRequest& request);
};

// The kind of a FileTypeId, or null for a number that names none.
const DataKind* dataKind(int fileTypeId);

}  // namespace varnel

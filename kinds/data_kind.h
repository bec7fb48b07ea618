#pragma once
#include <string>

#include "core/file_kinds.h"
#include "gifti/gifti_encoding.h"
#include "gifti/gifti_image.h"
#include "kinds/export_choices.h"

namespace varnel {

// What the export dispatcher hands the exporter of a kind: a file the user
// chose (fromFile) or "none" for the host's current object.
struct ExportRequest {
  const std::string& path;
  bool fromFile;
  bool doBinaryExport;
  bool doExportColors;
  GiftiEncoding encoding;
  const ExportChoices& choices;
};

// What the import dispatcher hands the importer of a kind.
struct ImportRequest {
  const gifti_image& data;
  const std::string& path;
  bool printToLogtab;
  bool openInHost;
  bool reverseWinding;
  const gifti_image* colors;  // null without a colours file
};

// What the print dispatcher hands the header report of a kind.
struct PrintRequest {
  const std::string& path;
  bool fromFile;
  bool toFile;
  bool toLog;
};

using PrintStep = bool (*)(const PrintRequest& request);
using ExportStep = bool (*)(const ExportRequest& request);
using ImportStep = bool (*)(const ImportRequest& request);

// One kind of file as the plug-in handles it: its names and dialogs, and its
// print, export and import. A null step means the kind has none.
struct DataKind {
  const FileKindNames* names = nullptr;
  bool printHasCurrentObject = false;  // false: Print always asks for a file
  bool importAsksForColors = false;
  const char* importedMessage = nullptr;
  PrintStep print = nullptr;
  ExportStep exportFile = nullptr;
  ImportStep importFile = nullptr;

  // A host format: printed and exported from a file or the host's current
  // object, imported from GIFTI with `importedMessage` logged on success.
  static DataKind hostFormat(FileTypeId id, PrintStep print, ExportStep exportFile,
                             ImportStep importFile, const char* importedMessage) {
    DataKind kind;
    kind.names = &fileKind(id);
    kind.printHasCurrentObject = true;
    kind.importedMessage = importedMessage;
    kind.print = print;
    kind.exportFile = exportFile;
    kind.importFile = importFile;
    return kind;
  }

  // A kind that is only printed, always from a file.
  static DataKind printedOnly(FileTypeId id, PrintStep print) {
    DataKind kind;
    kind.names = &fileKind(id);
    kind.print = print;
    return kind;
  }

  // The import also asks for a colours file, when the host says to.
  DataKind askingForColors() const {
    DataKind kind = *this;
    kind.importAsksForColors = true;
    return kind;
  }

  FileTypeId fileTypeId() const { return names->fileTypeId; }
};

}  // namespace varnel

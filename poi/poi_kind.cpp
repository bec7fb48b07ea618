#include "poi/poi_kind.h"

#include "poi/poi_export.h"
#include "poi/poi_import.h"
#include "poi/poi_report.h"

namespace varnel {
namespace {

bool print(const PrintRequest& r) { return printPOIHeader(r.path, r.fromFile, r.toFile, r.toLog); }

// Patches carry their colours in the label table: there is nothing more to export.
bool exportFile(const ExportRequest& r) {
  return exportPOIToGifti(r.path, r.fromFile, r.doBinaryExport, r.encoding, r.choices);
}

bool importFile(const ImportRequest& r) {
  return importPOIFromGifti(r.data, r.path, r.printToLogtab, r.openInHost);
}

}  // namespace

const DataKind& poiKind() {
  static const DataKind kind = DataKind::hostFormat(kPOIFileType, print, exportFile, importFile,
                                                    "GIFTI label table successfully imported.");
  return kind;
}

}  // namespace varnel

/*
 * Binds the print, export and import requests for time courses to the functions that do the work,
 * unpacking each request's fields into arguments.
 */
#include "mtc/mtc_kind.h"

#include "mtc/mtc_export.h"
#include "mtc/mtc_import.h"
#include "mtc/mtc_report.h"

namespace varnel {
namespace {

bool print(const PrintRequest& r) { return printMTCHeader(r.path, r.fromFile, r.toFile, r.toLog); }

// A time course has no colours to export.
bool exportFile(const ExportRequest& r) {
  return exportTimeCourseToGifti(r.path, r.fromFile, r.doBinaryExport, r.encoding, r.choices);
}

bool importFile(const ImportRequest& r) {
  return importTimeCourseFromGifti(r.data, r.path, r.printToLogtab, r.openInHost);
}

}  // namespace

const DataKind& mtcKind() {
  // Built on the first call and kept, so callers may hold its address.
  static const DataKind kind = DataKind::hostFormat(kMTCFileType, print, exportFile, importFile,
                                                    "GIFTI time series successfully imported.");
  return kind;
}

}  // namespace varnel

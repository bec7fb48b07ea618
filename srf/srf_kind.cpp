/*
 * Connects surfaces to the general data-kind interface: small adapters unpack each request into
 * the arguments of the surface functions, and one shared description carries them.
 */
#include "srf/srf_kind.h"

#include "srf/srf_export.h"
#include "srf/srf_import.h"
#include "srf/srf_report.h"

namespace varnel {
namespace {

bool print(const PrintRequest& r) { return printSRFHeader(r.path, r.fromFile, r.toFile, r.toLog); }

bool exportFile(const ExportRequest& r) {
  return exportSurfaceToGifti(r.path, r.fromFile, r.doBinaryExport, r.doExportColors, r.encoding,
                              r.choices);
}

bool importFile(const ImportRequest& r) {
  return importSurfaceFromGifti(r.data, r.path, r.printToLogtab, r.openInHost, r.reverseWinding,
                                r.colors);
}

}  // namespace

const DataKind& srfKind() {
  // Built on the first call and shared by later ones, so the returned reference stays valid.
  static const DataKind kind = DataKind::hostFormat(kSRFFileType, print, exportFile, importFile,
                                                    "GIFTI surface successfully imported.")
                                   .askingForColors();
  return kind;
}

}  // namespace varnel

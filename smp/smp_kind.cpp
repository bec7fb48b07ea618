/*
 * Adapts the surface-map print, export and import functions to the request types of DataKind,
 * unpacking each request into plain arguments, and bundles them in one shared kind object.
 */
#include "smp/smp_kind.h"

#include "smp/smp_export.h"
#include "smp/smp_import.h"
#include "smp/smp_report.h"

namespace varnel {
namespace {

bool print(const PrintRequest& r) { return printSMPHeader(r.path, r.fromFile, r.toFile, r.toLog); }

// Maps have no colours to export.
bool exportFile(const ExportRequest& r) {
  return exportSurfaceMapsToGifti(r.path, r.fromFile, r.doBinaryExport, r.encoding, r.choices);
}

bool importFile(const ImportRequest& r) {
  return importSurfaceMapsFromGifti(r.data, r.path, r.printToLogtab, r.openInHost);
}

}  // namespace

const DataKind& smpKind() {
  // Built on the first call and kept, so later calls return the same object.
  static const DataKind kind = DataKind::hostFormat(kSMPFileType, print, exportFile, importFile,
                                                    "GIFTI surface map successfully imported.");
  return kind;
}

}  // namespace varnel

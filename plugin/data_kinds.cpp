#include "plugin/data_kinds.h"

#include "gifti/gifti_report.h"
#include "mtc/mtc_export.h"
#include "mtc/mtc_import.h"
#include "mtc/mtc_report.h"
#include "poi/poi_export.h"
#include "poi/poi_import.h"
#include "poi/poi_report.h"
#include "smp/smp_export.h"
#include "smp/smp_import.h"
#include "smp/smp_report.h"
#include "srf/srf_export.h"
#include "srf/srf_import.h"
#include "srf/srf_report.h"

namespace varnel {
namespace {

// The texts are the host's: each byte as the user sees it, print and export
// differing for the same kind.
const DataKind kDataKinds[] = {
    {kGiftiFileType,
     {nullptr, nullptr, nullptr},
     {"Please select the GIFTI file", "*.gii", "No GIFTI file was selected. Procedure finished."},
     false,
     nullptr,
     false,
     nullptr,
     [](const std::string& path, bool, bool toFile, bool toLog) {
       return printGiftiHeader(path, toFile, toLog);
     },
     nullptr,
     nullptr},
    {kSRFFileType,
     {"Please select the Ardanis surface file", "*.srf",
      "No surface file was selected. Procedure finished."},
     {"Please select the Ardanis surface file", "*.srf",
      "No surface file was selected. Procedure finished."},
     true,
     "Please select the GIFTI surface file",
     true,
     "GIFTI surface successfully imported.",
     printSRFHeader,
     exportSurfaceToGifti,
     [](const ImportRequest& r) {
       return importSurfaceFromGifti(r.data, r.path, r.printToLogtab, r.openInHost,
                                     r.reverseWinding, r.colors);
     }},
    {kMTCFileType,
     {"Please select the Ardanis mesh time course file", "*.mtc",
      "No mesh time course file was selected. Procedure finished."},
     {"Please select the Ardanis Mesh Time Course file", "*.mtc",
      "No Mesh Time Course file was selected. Procedure finished."},
     true,
     "Please select the GIFTI time series file",
     false,
     "GIFTI time series successfully imported.",
     printMTCHeader,
     [](const std::string& path, bool fromFile, bool binary, bool) {
       return exportTimeCourseToGifti(path, fromFile, binary);
     },
     [](const ImportRequest& r) {
       return importTimeCourseFromGifti(r.data, r.path, r.printToLogtab, r.openInHost);
     }},
    {kSMPFileType,
     {"Please select the Ardanis surface map file", "*.smp",
      "No surface map file was selected. Procedure finished."},
     {"Please select the Ardanis Surface Map", "*.smp",
      "No surface map file was selected. Procedure finished."},
     true,
     "Please select the GIFTI statistical file",
     false,
     "GIFTI surface map successfully imported.",
     printSMPHeader,
     [](const std::string& path, bool fromFile, bool binary, bool) {
       return exportSurfaceMapsToGifti(path, fromFile, binary);
     },
     [](const ImportRequest& r) {
       return importSurfaceMapsFromGifti(r.data, r.path, r.printToLogtab, r.openInHost);
     }},
    {kPOIFileType,
     {"Please select the Ardanis patch of interest file", "*.poi",
      "No *.poi file was selected. Procedure finished."},
     {"Please select the Ardanis POI file", "*.poi",
      "No POI file was selected. Procedure finished."},
     true,
     "Please select the GIFTI label file",
     false,
     "GIFTI label table successfully imported.",
     printPOIHeader,
     [](const std::string& path, bool fromFile, bool binary, bool) {
       return exportPOIToGifti(path, fromFile, binary);
     },
     [](const ImportRequest& r) {
       return importPOIFromGifti(r.data, r.path, r.printToLogtab, r.openInHost);
     }},
};

}  // namespace

const DataKind* dataKind(int fileTypeId) {
  for (const DataKind& kind : kDataKinds) {
    if (kind.fileTypeId == fileTypeId) return &kind;
  }
  return nullptr;
}

}  // namespace varnel

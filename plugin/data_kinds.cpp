#include "plugin/data_kinds.h"

#include "gifti/gifti_report.h"
#include "mtc/mtc_kind.h"
#include "poi/poi_kind.h"
#include "smp/smp_kind.h"
#include "srf/srf_kind.h"

namespace varnel {
namespace {

// GIFTI itself is only printed: what it becomes on import its intents decide.
bool printGifti(const PrintRequest& r) { return printGiftiHeader(r.path, r.toFile, r.toLog); }

}  // namespace

const DataKind* dataKind(int fileTypeId) {
  static const DataKind kGifti = DataKind::printedOnly(kGiftiFileType, printGifti);
  static const DataKind* const kKinds[] = {&kGifti, &srfKind(), &mtcKind(), &smpKind(), &poiKind()};
  for (const DataKind* kind : kKinds) {
    if (kind->fileTypeId() == fileTypeId) return kind;
  }
  return nullptr;
}

}  // namespace varnel

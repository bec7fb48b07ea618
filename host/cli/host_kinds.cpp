/*
 * Gathers the rows of the four host kinds into one list, sorted by fileTypeId and built on the
 * first call, which hostKindRow scans for an id, giving null when no row has it.
 */
#include "host/cli/host_kinds.h"

#include <algorithm>

namespace varnel_cli {

const std::vector<const HostKindRow*>& hostKindRows() {
  static const std::vector<const HostKindRow*> rows = [] {
    std::vector<const HostKindRow*> all = {&srfHostKind(), &mtcHostKind(), &smpHostKind(),
                                           &poiHostKind()};
    std::sort(all.begin(), all.end(), [](const HostKindRow* a, const HostKindRow* b) {
      return a->fileTypeId < b->fileTypeId;
    });
    return all;
  }();
  return rows;
}

const HostKindRow* hostKindRow(int fileTypeId) {
  for (const HostKindRow* row : hostKindRows()) {
    if (row->fileTypeId == fileTypeId) return row;
  }
  return nullptr;
}

}  // namespace varnel_cli

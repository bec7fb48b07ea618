#include <string>

#include "core/file_kinds.h"
#include "host/cli/cli_options.h"
#include "host/cli/dialog_file.h"
#include "host/cli/host_documents.h"
#include "host/stand_in/ardanis_host_mtc.h"

namespace varnel_cli {

// Linked to the surface opened before it, and loaded in memory.
void openTimeCourseDocument(const std::string& path) {
  checkDialogFile(path, varnel::fileKind(varnel::kMTCFileType).extension);
  std::string error;
  if (!ardanis::openTimeCourse(path, error)) {
    throw UsageError("cannot open the time course " + path + ": " + error);
  }
}

}  // namespace varnel_cli

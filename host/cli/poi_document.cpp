#include <string>

#include "core/file_kinds.h"
#include "host/cli/cli_options.h"
#include "host/cli/dialog_file.h"
#include "host/cli/host_documents.h"
#include "host/stand_in/ardanis_host_poi.h"

namespace varnel_cli {

void openPatchesDocument(const std::string& path) {
  checkDialogFile(path, varnel::fileKind(varnel::kPOIFileType).extension);
  std::string error;
  if (!ardanis::loadPatches(path, error)) {
    throw UsageError("cannot load the patches " + path + ": " + error);
  }
}

}  // namespace varnel_cli

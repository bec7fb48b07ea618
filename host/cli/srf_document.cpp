#include <string>

#include "core/file_kinds.h"
#include "host/cli/cli_options.h"
#include "host/cli/dialog_file.h"
#include "host/cli/host_documents.h"
#include "host/stand_in/ardanis_host_srf.h"

namespace varnel_cli {

void openSurfaceDocument(const std::string& path) {
  checkDialogFile(path, varnel::fileKind(varnel::kSRFFileType).extension);
  std::string error;
  if (!ardanis::openSurface(path, error)) {
    throw UsageError("cannot open the surface " + path + ": " + error);
  }
}

}  // namespace varnel_cli

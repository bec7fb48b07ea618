#include <iostream>
#include <string>

#include "core/file_kinds.h"
#include "host/cli/cli_options.h"
#include "host/cli/dialog_file.h"
#include "host/cli/host_documents.h"
#include "host/stand_in/ardanis_host_smp.h"

namespace varnel_cli {

void openMapsDocument(const std::string& path) {
  checkDialogFile(path, varnel::fileKind(varnel::kSMPFileType).extension);
  std::string error;
  if (!ardanis::loadMaps(path, error)) {
    throw UsageError("cannot load the maps " + path + ": " + error);
  }
}

void tellLoadedMaps() {
  for (const std::string& path : ardanis::mapLoadRequests()) {
    if (path == ardanis::currentMapsFileName()) {
      std::cerr << "varnel: the host loaded the " << ardanis::currentMaps().size() << " maps of "
                << path << " onto its current surface\n";
    }
  }
  ardanis::clearMapLoadRequests();
}

}  // namespace varnel_cli

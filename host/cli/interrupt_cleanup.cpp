#include "host/cli/interrupt_cleanup.h"

#include <system_error>

#include "host/cli/interrupt_signals.h"
#include "host/cli/removal_list.h"

namespace fs = std::filesystem;

namespace varnel_cli {

void startRunFiles() {
  std::error_code error;
  const fs::path temporaryFolder = fs::temp_directory_path(error);
  const bool claimed = !error && claimFolder(temporaryFolder);
  startTemporaryList(temporaryFolder, claimed);
  catchInterrupts();
}

void finishRunFiles() {
  finishTemporaryList();
  releaseFolders();
}

#ifndef _WIN32
void startWorkerRunFiles() {
  // Everything entered so far is the parent's, which keeps and removes it.
  switchOffAll();
  claimFoldersAgainInWorker();
  takeOwnTemporaryNames();
}

void removeLeftoversOf(long pid, const std::vector<std::string>& folders) {
  removeTemporariesOf(pid);
  removeLeftoversInFolders(pid, folders);
}
#else
// Windows runs a batch's files in one process.
void startWorkerRunFiles() {}
void removeLeftoversOf(long, const std::vector<std::string>&) {}
#endif

}  // namespace varnel_cli

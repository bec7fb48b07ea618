#pragma once
#include <filesystem>
#include <string>
#include <vector>

namespace varnel_cli {

// Why the host's file dialog would not hand out this path for the filter
// "*EXTENSION", in the user's words ("S1.srf is not a GIFTI file (.gii)");
// empty when it would: an existing regular file with that extension. An empty
// extension takes any. A path too long for the dialog is handed over as
// handOver says.
std::string dialogFileProblem(const std::string& path, const std::string& extension);

// The same problem as a usage error.
void checkDialogFile(const std::string& path, const std::string& extension);

// Where a run of the plug-in is started so that the dialog can hand out each
// of its paths: the folder (empty: where varnel runs) and the paths as given
// from there. A path longer than the dialog takes is given relative to a
// folder that makes every path fit; false, with `problem` naming the path,
// when none does.
struct Handover {
  std::string folder;
  std::vector<std::string> paths;
};
bool handOver(const std::vector<std::string>& paths, Handover& handover, std::string& problem);

// Runs in another folder while it lives.
class WorkingFolder {
 public:
  explicit WorkingFolder(const std::string& folder);
  ~WorkingFolder();
  WorkingFolder(const WorkingFolder&) = delete;
  WorkingFolder& operator=(const WorkingFolder&) = delete;

 private:
  std::filesystem::path before_;
};

}  // namespace varnel_cli

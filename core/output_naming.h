#pragma once
#include <string>

namespace varnel {

// The outputs named after an input beside the GIFTI suffixes of its kind: the
// header report's text file and a surface's curvature colours.
inline constexpr const char* kReportSuffix = "_info.txt";
inline constexpr const char* kSurfaceColoursSuffix = ".label.gii";
// The suffix under which Workbench opens per-vertex values, time series too.
inline constexpr const char* kWorkbenchMetricSuffix = ".func.gii";

// A suffix an export may be asked to name its output with in place of its
// kind's: a "." and a name of letters, digits, ".", "_" and "-" that ends in
// ".gii", such as ".func.gii", with something between the two dots.
bool isGiftiSuffix(const std::string& suffix);

// The path without everything from its last "." on. Folders count: the last
// "." may lie in a folder name. A null or empty path gives "''".
std::string stripExtension(const char* path);

// Output files land beside their input: its path with the extension replaced.
std::string nameWithSuffix(const char* path, const char* suffix);
inline std::string nameWithSuffix(const std::string& path, const char* suffix) {
  return nameWithSuffix(path.c_str(), suffix);
}

// The name of an output in `folder`: the input's file name, named as above,
// there. An empty folder leaves the output beside its input.
std::string nameInFolder(const std::string& path, const char* suffix, const std::string& folder);

// Where the outputs of the command that runs now go: the folder of the
// innermost OutputFolderScope, or beside each input without one.
std::string outputName(const std::string& path, const char* suffix);

// Names the output folder of one command while it lives.
class OutputFolderScope {
 public:
  explicit OutputFolderScope(std::string folder);
  ~OutputFolderScope();
  OutputFolderScope(const OutputFolderScope&) = delete;
  OutputFolderScope& operator=(const OutputFolderScope&) = delete;

 private:
  std::string before_;
};

}  // namespace varnel

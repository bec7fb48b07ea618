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

}  // namespace varnel

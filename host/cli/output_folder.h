#pragma once
#include <string>

namespace varnel_cli {

// The folder --output-dir names: made when missing, and checked before the
// first run, so that its problem is said once, with the system's reason.
// The plug-in is handed each FILE as it is and names its outputs there.
class OutputFolder {
 public:
  // Throws a UsageError saying what is wrong when the folder cannot be used.
  explicit OutputFolder(const std::string& folder);

  // The folder as the plug-in is given it: as the user wrote it, or whole
  // when the run starts in another folder.
  const std::string& given() const { return given_; }
  const std::string& absolute() const { return absolute_; }

 private:
  std::string given_;
  std::string absolute_;
};

}  // namespace varnel_cli

#pragma once
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace varnel_cli {

// Puts the outputs of each input into one folder. The plug-in names its
// outputs beside the path it is given, so it is given a link in that folder,
// named as the input; the external data files of a GIFTI input are linked
// beside it, where the reader looks for them. The links of an input go again
// once it has run, and the folder keeps nothing but the outputs.
class OutputFolder {
 public:
  // Makes the folder when it is missing; throws a UsageError when it cannot.
  explicit OutputFolder(const std::string& folder);
  ~OutputFolder();
  OutputFolder(const OutputFolder&) = delete;
  OutputFolder& operator=(const OutputFolder&) = delete;

  // The path in the folder to hand the plug-in for `input`; empty, with
  // `problem` saying why, when there is none.
  std::string standIn(const std::string& input, bool gifti, std::string& problem);
  // Where standIn puts the path for `input`.
  std::string pathFor(const std::string& input) const;
  // Removes what standIn made for the last input.
  void clear();

  // The names in the folder that standIn takes for `input` (the first part
  // of each link's path there), known before it runs.
  std::vector<std::string> linkNames(const std::string& input, bool gifti) const;

 private:
  bool linkExternalData(const std::string& input, std::string& problem);
  bool link(const std::filesystem::path& target, const std::filesystem::path& at,
            std::string& problem);

  std::filesystem::path folder_;
  std::vector<std::filesystem::path> links_;
  std::vector<std::filesystem::path> madeFolders_;
  // Each name handed out in the folder, with the input it stood for.
  std::map<std::string, std::filesystem::path> names_;
};

}  // namespace varnel_cli

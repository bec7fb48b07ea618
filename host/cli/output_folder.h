#pragma once
#include <filesystem>
#include <map>
#include <string>
#include <utility>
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
  // Removes what standIn made for the last input.
  void clear();

  // Gives `input` its name in the folder unless an earlier input has it, as
  // standIn does; a worker then checks its input as the batch would.
  void claim(const std::string& input);
  struct Plan {
    // The links standIn makes (where, then what they point at), the one
    // named as the input first.
    std::vector<std::pair<std::string, std::string>> links;
    // The names in the folder they take, each the first part of a link's path there.
    std::vector<std::string> names;
  };
  // What standIn makes for `input`, known before it runs.
  Plan plan(const std::string& input, bool gifti) const;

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

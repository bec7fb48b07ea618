#include "host/cli/dialog_file.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

#include "host/cli/cli_options.h"
#include "host/stand_in/ardanis_host.h"

namespace varnel_cli {
namespace {

std::string lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

// What a user calls the files a dialog filters on.
std::string kindOfExtension(const std::string& extension) {
  struct Kind {
    const char* extension;
    const char* name;
  };
  static const Kind kKinds[] = {{".gii", "a GIFTI file"},
                                {".srf", "a surface file"},
                                {".mtc", "a mesh time course file"},
                                {".smp", "a surface map file"},
                                {".poi", "a patch of interest file"}};
  for (const Kind& kind : kKinds) {
    if (extension == kind.extension) return std::string(kind.name) + " (" + extension + ")";
  }
  return "a " + extension + " file";
}

}  // namespace

bool endsWithIgnoringCase(const std::string& path, const std::string& suffix) {
  const std::string name = lower(path);
  return name.size() >= suffix.size() &&
         name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0;
}

std::string dialogFileProblem(const std::string& path, const std::string& extension) {
  std::error_code error;
  const std::filesystem::file_status status = std::filesystem::status(path, error);
  if (!std::filesystem::exists(status)) return path + " does not exist";
  if (std::filesystem::is_directory(status)) return path + " is a directory";
  if (!std::filesystem::is_regular_file(status)) return path + " is not a regular file";
  if (!endsWithIgnoringCase(path, extension)) {
    return path + " is not " + kindOfExtension(extension);
  }
  if (path.size() > ardanis::kMaxDialogPath) {
    return path + " is longer than the host's file dialog can hand out (" +
           std::to_string(ardanis::kMaxDialogPath) + " characters)";
  }
  return "";
}

void checkDialogFile(const std::string& path, const std::string& extension) {
  const std::string problem = dialogFileProblem(path, extension);
  if (!problem.empty()) throw UsageError(problem);
}

}  // namespace varnel_cli

#include "host/cli/dialog_file.h"

#include <filesystem>
#include <system_error>

#include "core/file_kinds.h"
#include "core/text_format.h"
#include "host/cli/cli_options.h"
#include "host/stand_in/ardanis_host.h"

namespace varnel_cli {
namespace {

// What a user calls the files a dialog filters on.
std::string kindOfExtension(const std::string& extension) {
  if (const varnel::FileKindNames* kind = varnel::fileKindOfExtension(extension)) {
    return std::string(kind->userName) + " (" + extension + ")";
  }
  return "a " + extension + " file";
}

}  // namespace

std::string dialogFileProblem(const std::string& path, const std::string& extension) {
  std::error_code error;
  const std::filesystem::file_status status = std::filesystem::status(path, error);
  if (!std::filesystem::exists(status)) return path + " does not exist";
  if (std::filesystem::is_directory(status)) return path + " is a directory";
  if (!std::filesystem::is_regular_file(status)) return path + " is not a regular file";
  if (!varnel::endsWithIgnoringCase(path, extension)) {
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

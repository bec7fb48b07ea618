/*
 * Resolves the named folder to a whole path, checks its length, makes it when missing and tests it
 * for writing, with a UsageError for a check that fails.
 */
#include "host/cli/output_folder.h"

#include <filesystem>
#include <system_error>

#include "host/cli/cli_options.h"
#include "hostapi/output_folder_parameter.h"

#ifndef _WIN32
#include <unistd.h>

#include <cerrno>
#include <cstring>
#endif

namespace fs = std::filesystem;

namespace varnel_cli {

OutputFolder::OutputFolder(const std::string& folder) : given_(folder) {
  const std::string named = "--output-dir " + folder;
  std::error_code error;
  fs::path whole = fs::absolute(folder, error).lexically_normal();
  if (error) throw UsageError(named + ": " + error.message());
  // A trailing slash leaves an empty last part: "/data/out/" becomes "/data/out", while "/" is its
  // own parent and stays.
  if (whole.filename().empty()) whole = whole.parent_path();
  absolute_ = whole.string();
  // Checked before anything is made, so a path too long leaves no new folder behind.
  if (absolute_.size() > varnel::kLongestOutputFolder) {
    throw UsageError(named + " is " + std::to_string(absolute_.size()) +
                     " bytes long as a whole path; the plug-in takes at most " +
                     std::to_string(varnel::kLongestOutputFolder));
  }
  const fs::file_status status = fs::status(folder, error);
  if (fs::exists(status) && !fs::is_directory(status)) throw UsageError(named + " is not a folder");
  fs::create_directories(folder, error);
  // What counts is that a folder stands there now, whoever made it.
  if (!fs::is_directory(folder)) {
    throw UsageError(
        named + " cannot be made: " + (error ? error.message() : std::string("it is gone again")));
  }
#ifndef _WIN32
  // Adding a file to a folder takes both write and search permission.
  if (access(folder.c_str(), W_OK | X_OK) != 0) {
    throw UsageError(named + " cannot be written in: " + std::strerror(errno));
  }
#endif
}

}  // namespace varnel_cli

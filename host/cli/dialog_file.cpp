/*
 * Tests whether a path would pass the host's file dialog, and finds a folder from which paths too
 * long for it become short enough. The checks build a problem text, empty on success, which
 * checkDialogFile turns into an exception. handOver leaves short paths alone and otherwise walks
 * up the folder tree; an empty folder in its result makes WorkingFolder do nothing.
 */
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
  // userName has to bring its own article, because the caller puts "is not " right before it.
  if (const varnel::FileKindNames* kind = varnel::fileKindOfExtension(extension)) {
    return std::string(kind->userName) + " (" + extension + ")";
  }
  return "a " + extension + " file";
}

}  // namespace

std::string dialogFileProblem(const std::string& path, const std::string& extension) {
  // With an error code, status reports failure in its result instead of throwing. It follows
  // links, so a link to a regular file passes.
  std::error_code error;
  const std::filesystem::file_status status = std::filesystem::status(path, error);
  if (!std::filesystem::exists(status)) return path + " does not exist";
  if (std::filesystem::is_directory(status)) return path + " is a directory";
  if (!std::filesystem::is_regular_file(status)) return path + " is not a regular file";
  if (!varnel::endsWithIgnoringCase(path, extension)) {
    return path + " is not " + kindOfExtension(extension);
  }
  return "";
}

namespace {

bool allFit(const std::vector<std::string>& paths) {
  return std::all_of(paths.begin(), paths.end(),
                     [](const std::string& p) { return p.size() <= ardanis::kMaxDialogPath; });
}

// The path with its folder's links resolved, so that ".." leads where it
// should; the name itself stays, since the outputs are named after it.
std::filesystem::path resolvedFolder(const std::string& path) {
  std::error_code error;
  const std::filesystem::path given(path);
  // A bare file name has no parent path, so "." is resolved instead. Only the folder must exist
  // here; an empty result tells handOver that it does not.
  const std::filesystem::path folder =
      std::filesystem::canonical(given.has_parent_path() ? given.parent_path() : ".", error);
  return error ? std::filesystem::path() : folder / given.filename();
}

}  // namespace

bool handOver(const std::vector<std::string>& paths, Handover& handover, std::string& problem) {
  handover = {"", paths};
  if (allFit(paths)) return true;
  std::vector<std::filesystem::path> resolved;
  for (const std::string& path : paths) {
    resolved.push_back(resolvedFolder(path));
    if (resolved.back().empty()) {
      problem = path + " cannot be found to hand it to the host";
      return false;
    }
  }
  // From the first path's folder up: the nearest gives it the shortest form.
  for (std::filesystem::path folder = resolved.front().parent_path();;
       folder = folder.parent_path()) {
    std::vector<std::string> relative;
    // For /data/a/x.gii and /data/b/y.gii, folder /data/a gives x.gii and ../b/y.gii, while /data
    // gives a/x.gii and b/y.gii. This compares text only, hence the resolved links.
    for (const std::filesystem::path& path : resolved)
      relative.push_back(path.lexically_relative(folder).string());
    if (allFit(relative)) {
      handover = {folder.string(), relative};
      return true;
    }
    // The root is its own parent, so the walk ends after the root has been tried too.
    if (folder == folder.parent_path()) break;
  }
  for (const std::string& path : paths) {
    if (path.size() > ardanis::kMaxDialogPath) {
      problem = path + " is longer than the host's file dialog can hand out (" +
                std::to_string(ardanis::kMaxDialogPath) +
                " characters), from any folder: use a shorter path";
      break;
    }
  }
  return false;
}

WorkingFolder::WorkingFolder(const std::string& folder) {
  if (folder.empty()) return;
  std::error_code error;
  // The current folder belongs to the whole process, so other threads see the change as well. An
  // empty before_ means there is nothing to restore.
  before_ = std::filesystem::current_path(error);
  if (!error) std::filesystem::current_path(folder, error);
  if (error) before_.clear();
}

WorkingFolder::~WorkingFolder() {
  if (before_.empty()) return;
  std::error_code error;
  std::filesystem::current_path(before_, error);
}

void checkDialogFile(const std::string& path, const std::string& extension) {
  const std::string problem = dialogFileProblem(path, extension);
  if (!problem.empty()) throw UsageError(problem);
}

}  // namespace varnel_cli

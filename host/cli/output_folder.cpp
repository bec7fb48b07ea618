#include "host/cli/output_folder.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <system_error>
#include <vector>

#include "host/cli/cli_options.h"
#include "host/cli/interrupt_cleanup.h"
#include "host/cli/planned_outputs.h"

namespace fs = std::filesystem;

namespace varnel_cli {
namespace {

bool sameFile(const fs::path& a, const fs::path& b) {
  std::error_code error;
  return fs::equivalent(a, b, error);
}

bool occupied(const fs::path& path) {
  std::error_code error;
  return fs::exists(fs::symlink_status(path, error));
}

// The external data file names of a GIFTI file, each once, from the
// reader's pass over its structure (which opens no data file). A name that
// leads out of the file's folder, and a file the reader refuses, are the
// plug-in's to report.
std::vector<fs::path> externalFilesInsideFolder(const std::string& input) {
  std::vector<fs::path> names;
  const varnel::GiftiSkim* skim = giftiSkimOf(input);
  if (skim == nullptr) return names;
  for (const std::string& externalName : skim->externalFileNames) {
    fs::path name;
    try {
      name = fs::u8path(externalName);
    } catch (...) {
      continue;
    }
    bool inside = !name.empty() && !name.has_root_name() && !name.has_root_directory();
    for (const fs::path& part : name) inside = inside && part != "..";
    if (!inside) continue;
    name = name.lexically_normal();
    if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
  }
  return names;
}

}  // namespace

OutputFolder::OutputFolder(const std::string& folder) : folder_(folder) {
  std::error_code error;
  fs::create_directories(folder_, error);
  if (!fs::is_directory(folder_, error)) {
    throw UsageError("--output-dir " + folder + " is not a folder varnel can make or use");
  }
  claimFolder(folder_);
}

OutputFolder::~OutputFolder() { clear(); }

bool OutputFolder::link(const fs::path& target, const fs::path& at, std::string& problem) {
  if (!makeRunLink(target, at, problem)) return false;
  links_.push_back(at);
  return true;
}

bool OutputFolder::linkExternalData(const std::string& input, std::string& problem) {
  const fs::path inputFolder = fs::path(input).parent_path();
  for (const fs::path& name : externalFilesInsideFolder(input)) {
    const fs::path source = inputFolder / name;
    const fs::path at = folder_ / name;
    // A missing data file is the plug-in's to report.
    if (!occupied(source) || sameFile(source, at)) continue;
    if (occupied(at)) {
      problem = at.string() + " is in the way of the data file " + name.string() + " of " + input;
      return false;
    }
    std::error_code error;
    for (fs::path part = at.parent_path(); !part.empty() && !occupied(part);
         part = part.parent_path()) {
      madeFolders_.push_back(part);
    }
    fs::create_directories(at.parent_path(), error);
    if (!link(source, at, problem)) return false;
  }
  return true;
}

std::string OutputFolder::pathFor(const std::string& input) const {
  return (folder_ / fs::path(input).filename()).string();
}

std::string OutputFolder::standIn(const std::string& input, bool gifti, std::string& problem) {
  clear();
  const fs::path name = fs::path(input).filename();
  const fs::path at = folder_ / name;
  auto taken = names_.find(name.string());
  if (taken != names_.end() && !sameFile(taken->second, input)) {
    problem = input + " has the name of " + taken->second.string() +
              ", whose outputs it would replace in " + folder_.string();
    return "";
  }
  names_[name.string()] = input;
  // Another run's link is in the way even when it leads to this input: that
  // run takes it away when it ends.
  if (isRunLink(at) || !sameFile(at, input)) {
    if (occupied(at)) {
      problem = at.string() + " is in the way: varnel puts a link to " + input + " there";
      return "";
    }
    if (!link(input, at, problem)) return "";
  }
  if (gifti && !linkExternalData(input, problem)) {
    clear();
    return "";
  }
  return at.string();
}

std::vector<std::string> OutputFolder::linkNames(const std::string& input, bool gifti) const {
  std::vector<std::string> names = {fs::path(input).filename().string()};
  if (!gifti) return names;
  for (const fs::path& data : externalFilesInsideFolder(input))
    names.push_back(data.begin()->string());
  return names;
}

void OutputFolder::clear() {
  std::error_code error;
  for (const fs::path& link : links_) removeRunLink(link);
  links_.clear();
  // Innermost first; a folder that holds outputs now stays.
  std::sort(madeFolders_.begin(), madeFolders_.end(), [](const fs::path& a, const fs::path& b) {
    return a.native().size() > b.native().size();
  });
  for (const fs::path& folder : madeFolders_) {
    if (fs::is_empty(folder, error)) fs::remove(folder, error);
  }
  madeFolders_.clear();
}

}  // namespace varnel_cli

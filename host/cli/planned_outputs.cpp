#include "host/cli/planned_outputs.h"

#include <filesystem>
#include <system_error>

#include "core/file_kinds.h"
#include "core/output_naming.h"
#include "gifti/gifti_classification.h"
#include "gifti/gifti_read.h"

#ifndef _WIN32
#include <unistd.h>
#endif

namespace fs = std::filesystem;

namespace varnel_cli {
namespace {

// The longest file name the folder's file system takes.
size_t longestName(const fs::path& folder) {
#ifdef _WIN32
  static_cast<void>(folder);
  return 255;
#else
  const long longest = pathconf(folder.empty() ? "." : folder.c_str(), _PC_NAME_MAX);
  return longest > 0 ? static_cast<size_t>(longest) : 255;
#endif
}

std::string key(const std::string& path) {
  std::error_code error;
  const fs::path absolute = fs::absolute(path, error);
  return (error ? fs::path(path) : absolute).lexically_normal().string();
}

}  // namespace

std::vector<std::string> plannedOutputs(const Options& o, int fileTypeId, const std::string& input,
                                        const std::string& handed) {
  std::vector<std::string> outputs;
  switch (o.command) {
    case Command::Print:
      if (o.toFile) outputs.push_back(varnel::nameWithSuffix(handed, varnel::kReportSuffix));
      break;
    case Command::Export: {
      const varnel::FileKindNames* kind = varnel::fileKindNames(fileTypeId);
      if (kind == nullptr) break;
      // The colours go first, as the surface export writes them.
      if (fileTypeId == varnel::kSRFFileType && o.exportColors)
        outputs.push_back(varnel::nameWithSuffix(handed, varnel::kSurfaceColoursSuffix));
      const bool ownSuffix = fileTypeId == varnel::kMTCFileType && !o.timeSeriesSuffix.empty();
      outputs.push_back(varnel::nameWithSuffix(
          handed, ownSuffix ? o.timeSeriesSuffix.c_str() : kind->giftiSuffix));
      break;
    }
    case Command::Import: {
      // The structure alone: no data are read or checked for this.
      std::string problem;
      varnel::GiftiFileRead read;
      if (!varnel::readGiftiImage(input, varnel::GiftiReadDepth::Structure, read, problem)) break;
      const varnel::FileKindNames* kind =
          varnel::fileKindNames(static_cast<int>(varnel::classifyGiftiImage(*read.image)));
      if (kind != nullptr) outputs.push_back(varnel::nameWithSuffix(handed, kind->extension));
      break;
    }
    case Command::Help:
    case Command::Version:
    case Command::Info:
    case Command::Exec:
    case Command::Show:
      break;
  }
  return outputs;
}

std::string outputNameProblem(const std::string& output) {
  const fs::path path(output);
  const std::string name = path.filename().string();
  const size_t longest = longestName(path.parent_path());
  if (name.size() > longest) {
    return "its output " + output + " would have a name of " + std::to_string(name.size()) +
           " bytes, longer than the file system takes (" + std::to_string(longest) +
           "): use a shorter name";
  }
  return "";
}

std::string OutputClaims::claim(const std::string& input, const std::vector<std::string>& outputs) {
  for (const std::string& output : outputs) {
    const std::string k = key(output);
    for (const Claim& c : claims_) {
      if (c.key != k) continue;
      return "its output " + output + " is also the output of " + c.input +
             ", which this command writes first; it is not written twice";
    }
  }
  for (const std::string& output : outputs) claims_.push_back({key(output), input});
  return "";
}

}  // namespace varnel_cli

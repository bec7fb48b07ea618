#include "gifti/gifti_external_data.h"

#include <filesystem>
#include <system_error>

#include "core/text_format.h"

namespace varnel {

namespace fs = std::filesystem;

std::string externalDataPath(const std::string& giftiPath, const std::string& externalFileName) {
  const fs::path name(externalFileName);
  if (name.is_absolute()) return externalFileName;
  return (fs::path(giftiPath).parent_path() / name).string();
}

bool checkExternalData(const std::string& path, long long offset, long long bytes,
                       std::string& problem) {
  std::error_code error;
  const fs::file_status status = fs::status(path, error);
  if (!fs::exists(status)) {
    problem = formatText("external data file %s is missing", path.c_str());
    return false;
  }
  if (!fs::is_regular_file(status)) {
    problem = formatText("external data file %s is not a regular file", path.c_str());
    return false;
  }
  const auto size = fs::file_size(path, error);
  if (error) {
    problem = formatText("external data file %s cannot be read", path.c_str());
    return false;
  }
  const unsigned long long have = size;
  const bool enough =
      have >= static_cast<unsigned long long>(offset) &&
      have - static_cast<unsigned long long>(offset) >= static_cast<unsigned long long>(bytes);
  if (!enough) {
    problem =
        formatText("external data file %s holds %llu bytes, too few for %lld from offset %lld",
                   path.c_str(), have, bytes, offset);
    return false;
  }
  return true;
}

}  // namespace varnel

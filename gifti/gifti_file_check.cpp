#include "gifti/gifti_file_check.h"

#include <filesystem>
#include <system_error>

namespace varnel {

bool checkGiftiFile(const std::string& path, std::string& problem) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) {
    problem = "not a readable file";
    return false;
  }
  return true;
}

}  // namespace varnel

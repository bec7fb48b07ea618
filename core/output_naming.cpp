#include "core/output_naming.h"

#include <cstring>

#include "core/file_kinds.h"

namespace varnel {

std::string stripExtension(const char* path) {
  if (path == nullptr || *path == '\0') return "''";
  const char* dot = std::strrchr(path, '.');
  // Without any "." the whole path is the base.
  if (dot == nullptr) return path;
  return std::string(path, static_cast<size_t>(dot - path));
}

bool isGiftiSuffix(const std::string& suffix) {
  const std::string gifti = fileKind(kGiftiFileType).extension;
  if (suffix.size() <= gifti.size() + 1 || suffix[0] != '.' ||
      suffix.compare(suffix.size() - gifti.size(), gifti.size(), gifti) != 0) {
    return false;
  }
  for (char c : suffix) {
    const bool allowed = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                         (c >= '0' && c <= '9') || c == '.' || c == '_' || c == '-';
    if (!allowed) return false;
  }
  return true;
}

std::string nameWithSuffix(const char* path, const char* suffix) {
  return stripExtension(path) + suffix;
}

}  // namespace varnel

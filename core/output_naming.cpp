#include "core/output_naming.h"

#include <cstring>

namespace varnel {

std::string stripExtension(const char* path) {
  if (path == nullptr || *path == '\0') return "''";
  const char* dot = std::strrchr(path, '.');
  // Without any "." the whole path is the base.
  if (dot == nullptr) return path;
  return std::string(path, static_cast<size_t>(dot - path));
}

std::string nameWithSuffix(const char* path, const char* suffix) {
  return stripExtension(path) + suffix;
}

}  // namespace varnel

/*
 * Derives an output's path from its input's path, a suffix and an optional folder. outputName
 * supplies the folder from a single variable that OutputFolderScope sets and restores; that
 * variable has no lock, so scopes and naming belong on one thread.
 */
#include "core/output_naming.h"

#include <cstring>
#include <utility>

#include "core/file_kinds.h"

namespace varnel {
namespace {

#ifdef _WIN32
constexpr const char* kSeparators = "\\/";
constexpr char kSeparator = '\\';
#else
constexpr const char* kSeparators = "/";
constexpr char kSeparator = '/';
#endif

// One command at a time, on the host's thread.
std::string currentFolder;

}  // namespace

std::string stripExtension(const char* path) {
  if (path == nullptr || *path == '\0') return "''";
  const char* dot = std::strrchr(path, '.');
  // Without any "." the whole path is the base.
  if (dot == nullptr) return path;
  return std::string(path, static_cast<size_t>(dot - path));
}

bool isGiftiSuffix(const std::string& suffix) {
  const std::string gifti = fileKind(kGiftiFileType).extension;
  // With ".gii" at 4 characters, the shortest suffix accepted has 6, such as ".x.gii"; "..gii" has
  // 5 and is refused.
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

std::string nameInFolder(const std::string& path, const char* suffix, const std::string& folder) {
  if (folder.empty()) return nameWithSuffix(path, suffix);
  // The file's own name: a "." in the input's folders cuts nothing here.
  const size_t slash = path.find_last_of(kSeparators);
  // With folder "/out" and suffix ".srf", "/data.v2/lh" gives "/out/lh.srf".
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  std::string joined = folder;
  // back() needs a non-empty string, which the early return above guarantees.
  if (std::strchr(kSeparators, joined.back()) == nullptr) joined += kSeparator;
  return joined + nameWithSuffix(name, suffix);
}

std::string outputName(const std::string& path, const char* suffix) {
  return nameInFolder(path, suffix, currentFolder);
}

// Keeps the previous folder in before_, so nested scopes work as long as they end in reverse
// order.
OutputFolderScope::OutputFolderScope(std::string folder)
    : before_(std::exchange(currentFolder, std::move(folder))) {}

OutputFolderScope::~OutputFolderScope() { currentFolder = std::move(before_); }

}  // namespace varnel

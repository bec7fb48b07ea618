/*
 * Builds and parses the names that mark a run's own files with host and process, and reports
 * temporary files to a registry file named by an environment variable. runFilePrefixOf and
 * runFileOwner are two sides of one format, so a change to either must be matched in the other.
 * Registering is best effort: its failures are swallowed and the caller is not told.
 */
#include "core/run_files.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

namespace varnel {
namespace {

std::string readHostName() {
  char name[256] = {};
#ifdef _WIN32
  DWORD size = sizeof name;
  if (!GetComputerNameA(name, &size)) name[0] = '\0';
#else
  // One byte is held back because a truncated name may come without its ending zero; the buffer
  // starts zeroed.
  if (gethostname(name, sizeof name - 1) != 0) name[0] = '\0';
#endif
  std::string host = name;
  for (char& c : host) {
    const unsigned char u = static_cast<unsigned char>(c);
    // Path separators, the colon, blanks and bytes outside printable ASCII become "_", so the name
    // can be part of a file name. Dashes stay, which is why runFileOwner parses from the right.
    if (u < 0x21 || u > 0x7e || c == '/' || c == '\\' || c == ':') c = '_';
  }
  return host.empty() ? std::string("host") : host;
}

bool allDigits(const std::string& text) {
  // At most 18 digits, a number that a 64-bit long holds without overflow.
  if (text.empty() || text.size() > 18) return false;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

#ifdef _WIN32
std::string variableValue(const char* name) {
  char value[4096];
  const DWORD length = GetEnvironmentVariableA(name, value, sizeof value);
  // For a value that does not fit, Windows returns the size needed instead; such a value counts as
  // unset.
  return length > 0 && length < sizeof value ? std::string(value, length) : std::string();
}
#else
std::string variableValue(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? std::string(value) : std::string();
}
#endif

}  // namespace

const std::string& runHostName() {
  static const std::string host = readHostName();
  return host;
}

long runProcessId() {
#ifdef _WIN32
  return static_cast<long>(GetCurrentProcessId());
#else
  return static_cast<long>(getpid());
#endif
}

std::string runFilePrefixOf(long pid) {
  return kRunFileMark + runHostName() + "-" + std::to_string(pid);
}

std::string runFilePrefix() { return runFilePrefixOf(runProcessId()); }

// Example: ".varnel-my-host-42-7.tmp" leaves "my-host-42-7" between mark and extension. The first
// cut drops "-7", the second splits at the last dash into host "my-host" and pid 42. The owner is
// written only once the whole name has passed.
bool runFileOwner(const std::string& fileName, RunFileOwner& owner) {
  const std::string mark = kRunFileMark;
  if (fileName.compare(0, mark.size(), mark) != 0) return false;
  const size_t dot = fileName.rfind('.');
  // The mark itself begins with a ".", so a name without an extension finds that one, at 0.
  if (dot <= mark.size()) return false;
  std::string rest = fileName.substr(mark.size(), dot - mark.size());
  const std::string extension = fileName.substr(dot);
  // HOST-PID-N for a file of many, HOST-PID for the one of its kind.
  if (extension == ".tmp" || extension == ".link") {
    const size_t dash = rest.rfind('-');
    if (dash == std::string::npos || !allDigits(rest.substr(dash + 1))) return false;
    rest.resize(dash);
  } else if (extension != ".lock" && extension != ".files") {
    return false;
  }
  const size_t dash = rest.rfind('-');
  if (dash == std::string::npos || dash == 0 || !allDigits(rest.substr(dash + 1))) return false;
  owner.host = rest.substr(0, dash);
  owner.pid = std::strtol(rest.c_str() + dash + 1, nullptr, 10);
  return true;
}

void registerTemporaryFile(const std::string& temporary, const std::string& target) {
  const std::string registry = variableValue(kTemporaryFilesVariable);
  if (registry.empty()) return;
  std::error_code error;
  std::filesystem::path absolute = std::filesystem::absolute(temporary, error);
  if (error) absolute = temporary;
  std::string entry = absolute.string();
  // A zero byte cannot occur in a path, so it separates the two even when they hold spaces or line
  // ends.
  entry.push_back('\0');
  entry += target;
  entry.push_back('\0');
  // One write of the whole entry, so a reader never sees half of one.
#ifdef _WIN32
  HANDLE file = CreateFileA(registry.c_str(), FILE_APPEND_DATA,
                            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return;
  DWORD written = 0;
  WriteFile(file, entry.data(), static_cast<DWORD>(entry.size()), &written, nullptr);
  CloseHandle(file);
#else
  // Without O_CREAT a registry that is gone is not made anew, and O_APPEND puts the entry at the
  // end even when other processes write too.
  const int fd = open(registry.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
  if (fd < 0) return;
  const ssize_t written = write(fd, entry.data(), entry.size());
  static_cast<void>(written);
  close(fd);
#endif
}

}  // namespace varnel

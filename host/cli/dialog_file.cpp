#include "host/cli/dialog_file.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

#include "host/cli/cli_options.h"
#include "host/stand_in/ardanis_host.h"

namespace varnel_cli {
namespace {

std::string lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

}  // namespace

bool endsWithIgnoringCase(const std::string& path, const std::string& suffix) {
  const std::string name = lower(path);
  return name.size() >= suffix.size() &&
         name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// A file as the host's file dialog would hand it out: existing, matching the
// dialog's filter, and short enough for the dialog's buffer.
void checkDialogFile(const std::string& path, const std::string& extension) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) {
    throw UsageError("no such file: " + path);
  }
  if (!endsWithIgnoringCase(path, extension)) {
    throw UsageError(path + " does not match the dialog's filter *" + extension);
  }
  if (path.size() > ardanis::kMaxDialogPath) {
    throw UsageError(path + " is longer than the host's file dialog can hand out (" +
                     std::to_string(ardanis::kMaxDialogPath) + " characters)");
  }
}

}  // namespace varnel_cli

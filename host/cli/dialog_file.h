#pragma once
#include <string>

namespace varnel_cli {

bool endsWithIgnoringCase(const std::string& path, const std::string& suffix);

// Throws a usage error unless the file is one the host's file dialog would
// hand out: existing, matching the dialog's filter, and short enough for the
// dialog's buffer.
void checkDialogFile(const std::string& path, const std::string& extension);

}  // namespace varnel_cli

#pragma once
#include <string>

namespace varnel_cli {

// Why the host's file dialog would not hand out this path for the filter
// "*EXTENSION", in the user's words ("S1.srf is not a GIFTI file (.gii)");
// empty when it would: an existing regular file, with that extension and
// short enough for the dialog's buffer. An empty extension takes any.
std::string dialogFileProblem(const std::string& path, const std::string& extension);

// The same problem as a usage error.
void checkDialogFile(const std::string& path, const std::string& extension);

}  // namespace varnel_cli

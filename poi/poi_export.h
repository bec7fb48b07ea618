#pragma once
#include <string>

namespace varnel {

// "Export" of patches of interest: a file (fromFile) or the host's current one, to GIFTI.
bool exportPOIToGifti(const std::string& path, bool fromFile, bool doBinaryExport);

}  // namespace varnel

#pragma once
#include <string>

namespace varnel {

// "Export" of surface maps: a file (fromFile) or the host's current one, to GIFTI.
bool exportSurfaceMapsToGifti(const std::string& path, bool fromFile, bool doBinaryExport);

}  // namespace varnel

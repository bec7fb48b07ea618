#pragma once
#include <string>

namespace varnel {

// "Export" of a mesh time course: a file (fromFile) or the host's current one, to GIFTI.
bool exportTimeCourseToGifti(const std::string& path, bool fromFile, bool doBinaryExport);

}  // namespace varnel

#pragma once
#include <string>

namespace varnel_cli {

// The documents the host holds before a command runs, opened from files as a
// user would open them. Each throws a usage error when its file cannot be opened.
void openSurfaceDocument(const std::string& path);
void openTimeCourseDocument(const std::string& path);
void openMapsDocument(const std::string& path);
void openPatchesDocument(const std::string& path);

// Says on standard error which maps a command had the host load onto its surface.
void tellLoadedMaps();

}  // namespace varnel_cli

#pragma once
#include <string>

#include "host/cli/shown_fields.h"

namespace varnel_cli {

// The documents the host holds before a command runs, opened from files as a
// user would open them. Each throws a usage error when its file cannot be opened.
void openSurfaceDocument(const std::string& path);
void openTimeCourseDocument(const std::string& path);
void openMapsDocument(const std::string& path);
void openPatchesDocument(const std::string& path);

// `varnel show` of a file of each kind: every field into `shown`; false with
// `problem` when the file cannot be read.
bool showSurfaceFile(const std::string& path, Shown& shown, std::string& problem);
bool showTimeCourseFile(const std::string& path, Shown& shown, std::string& problem);
bool showMapsFile(const std::string& path, Shown& shown, std::string& problem);
bool showPatchesFile(const std::string& path, Shown& shown, std::string& problem);

// Says on standard error which maps a command had the host load onto its surface.
void tellLoadedMaps();

}  // namespace varnel_cli

#pragma once
#include <string>

#include "gifti/gifti_reader.h"
#include "host/cli/shown_fields.h"
#include "mtc/mtc_file.h"
#include "poi/poi_file.h"
#include "smp/smp_file.h"
#include "srf/srf_file.h"

namespace varnel_cli {

// The documents the host holds before a command runs, opened from files as a
// user would open them. Each throws a usage error when its file cannot be opened.
void openSurfaceDocument(const std::string& path);
void openTimeCourseDocument(const std::string& path);
void openMapsDocument(const std::string& path);
void openPatchesDocument(const std::string& path);

// A file of each kind read as `varnel show` and `varnel view` read it: false,
// with `problem` saying why, when it cannot be read. A surface whose triangles
// name vertices it does not have is read, with `badTriangle` set.
inline constexpr const char* kBadTriangleProblem =
    "a triangle names a vertex the surface does not have";
bool readSurfaceFile(const std::string& path, varnel::SRFFile& model, bool& badTriangle,
                     std::string& problem);
bool readTimeCourseFile(const std::string& path, varnel::MTCFile& model, std::string& problem);
bool readMapsFile(const std::string& path, varnel::SMPFile& model, std::string& problem);
bool readPatchesFile(const std::string& path, varnel::POIFile& model, std::string& problem);
// A GIFTI file with its data.
bool readGiftiFile(const std::string& path, varnel::GiftiFileRead& read, std::string& problem);

// `varnel show` of a file of each kind: every field into `shown`; false with
// `problem` when the file cannot be read.
bool showSurfaceFile(const std::string& path, Shown& shown, std::string& problem);
bool showTimeCourseFile(const std::string& path, Shown& shown, std::string& problem);
bool showMapsFile(const std::string& path, Shown& shown, std::string& problem);
bool showPatchesFile(const std::string& path, Shown& shown, std::string& problem);

// Says on standard error which maps a command had the host load onto its surface.
void tellLoadedMaps();

}  // namespace varnel_cli

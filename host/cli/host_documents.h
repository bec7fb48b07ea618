#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "gifti/gifti_reader.h"
#include "host/cli/shown_fields.h"
#include "host/cli/view_inputs.h"

namespace varnel_cli {

// The documents the host holds before a command runs, opened from files as a
// user would open them. Each throws a usage error when its file cannot be opened.
void openSurfaceDocument(const std::string& path);
void openTimeCourseDocument(const std::string& path);
void openMapsDocument(const std::string& path);
void openPatchesDocument(const std::string& path);

// A GIFTI file with all its data, failing as `varnel show` fails.
bool readGiftiFile(const std::string& path, varnel::GiftiFileRead& read, std::string& problem);

// `varnel show` of a file of each kind: every field into `shown`; false with
// `problem` when the file cannot be read.
bool showSurfaceFile(const std::string& path, Shown& shown, std::string& problem);
bool showTimeCourseFile(const std::string& path, Shown& shown, std::string& problem);
bool showMapsFile(const std::string& path, Shown& shown, std::string& problem);
bool showPatchesFile(const std::string& path, Shown& shown, std::string& problem);

// `varnel view` of a file of each kind, host file or GIFTI image (one the
// import would take as that kind): what a page shows of it, its frames cut to
// what a page holds with a line in `notices`; false with `problem` when it
// cannot be read or converted.
bool viewSurfaceFile(const std::string& path, ViewSurface& surface, std::string& problem);
bool viewSurfaceImage(const gifti_image& image, const std::string& path, ViewSurface& surface,
                      std::string& problem);
// The colours of a surface of `vertexCount` vertices from the label table of
// `image`, as the import colours it; false with `problem` when they do not fit.
bool viewSurfaceColours(const gifti_image& image, int32_t vertexCount, std::vector<uint8_t>& rgba,
                        std::string& problem);
bool viewTimeCourseFile(const std::string& path, ViewTimeCourse& course,
                        std::vector<std::string>& notices, std::string& problem);
bool viewTimeCourseImage(const gifti_image& image, const std::string& path, ViewTimeCourse& course,
                         std::vector<std::string>& notices, std::string& problem);
bool viewMapsFile(const std::string& path, ViewMaps& maps, std::vector<std::string>& notices,
                  std::string& problem);
bool viewMapsImage(const gifti_image& image, const std::string& path, ViewMaps& maps,
                   std::vector<std::string>& notices, std::string& problem);
bool viewPatchesFile(const std::string& path, ViewPatchList& patches, std::string& problem);
bool viewPatchesImage(const gifti_image& image, ViewPatchList& patches, std::string& problem);

// Says on standard error which maps a command had the host load onto its surface.
void tellLoadedMaps();

}  // namespace varnel_cli

#pragma once
#include <set>

#include "core/file_kinds.h"
#include "gifti/gifti_image.h"

namespace varnel {

// What a GIFTI file becomes in the host, decided by the intents of its arrays.
// Each kind's value is the FileTypeId of the host format it becomes.
enum class GiftiImportKind {
  Unsupported = 0,
  Surface = kSRFFileType,
  TimeCourse = kMTCFileType,
  SurfaceMap = kSMPFileType,
  Patches = kPOIFileType,
};

// The distinct intent codes of the image's arrays; every statistic intent
// (2 to 23) is entered as 2.
std::set<int> giftiIntentSet(const gifti_image& image);

// The first of point set, time series, statistic and label that the intent
// set holds decides, whatever else the file contains.
GiftiImportKind classifyGiftiImage(const gifti_image& image);

// Whether the import of that kind takes the values of every array whatever
// its intent: a time course and maps do; a surface and patches take only
// arrays of the intents they look for.
bool giftiImportTakesEveryArray(GiftiImportKind kind);

}  // namespace varnel

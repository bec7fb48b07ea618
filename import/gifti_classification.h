#pragma once
#include <set>

#include "formats/gifti_image.h"

namespace varnel {

// What a GIFTI file becomes in the host, decided by the intents of its arrays.
enum class GiftiImportKind { Surface, TimeCourse, SurfaceMap, Patches, Unsupported };

// The distinct intent codes of the image's arrays; every statistic intent
// (2 to 23) is entered as 2.
std::set<int> giftiIntentSet(const gifti_image& image);

// The first of point set, time series, statistic and label that the intent
// set holds decides, whatever else the file contains.
GiftiImportKind classifyGiftiImage(const gifti_image& image);

}  // namespace varnel

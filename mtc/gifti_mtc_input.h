#pragma once
#include <string>

#include "gifti/gifti_image.h"
#include "mtc/mtc_file.h"

namespace varnel {

// The time course of a GIFTI image: every data array, whatever its intent,
// becomes one volume of the first NrOfVertices values (the first dimension of
// array 0), converted to float. The header is that of a new time course, named
// after giftiPath with ".mtc" as extension, whose TR is the image's "TimeStep"
// when that is a positive number. False, with `problem` naming the
// array, when an array is not a checked 1-D number array of at least
// NrOfVertices values, or the values would not fit a 32-bit count. When every
// array holds 32-bit floats the volumes are views into the image's arrays
// (VolumeViews), so the image must outlive the model.
bool timeCourseFromImage(const gifti_image& image, const std::string& giftiPath, MTCFile& model,
                         std::string& problem);

}  // namespace varnel

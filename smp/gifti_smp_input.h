#pragma once
#include <string>

#include "gifti/gifti_image.h"
#include "smp/smp_file.h"

namespace varnel {

// The version-5 model of the image's arrays, one map per array with the type
// and name of its intent, its first NrOfVertices values as floats and the
// import's display defaults; degrees of freedom 0. NrOfVertices is the first
// dimension of array 0. False, with `problem` naming the array, for an image
// of more than 32767 arrays or an array that is malformed, holds fewer than
// NrOfVertices values or more than one value per vertex. Maps of 32-bit
// floats borrow the image's values, so the image must outlive the model.
bool surfaceMapsFromGifti(const gifti_image& image, const std::string& giftiPath, SMPFile& model,
                          std::string& problem);

}  // namespace varnel

#pragma once
#include <string>
#include <vector>

#include "gifti/gifti_image.h"
#include "smp/smp_file.h"

namespace varnel {

// The version-5 model of the image's arrays, one map per array with the type
// of its intent, named by the array's "Name" metadata when it has a non-empty
// one (the name other programs give the map) and else after its type, its first NrOfVertices values
// as floats and the import's display defaults; degrees of freedom 0. NrOfVertices is the first
// dimension of array 0. False, with `problem` naming the array, for an image
// of more than 32767 arrays or an array that is malformed, holds fewer than
// NrOfVertices values or more than one value per vertex. Maps of 32-bit
// floats borrow the image's values, so the image must outlive the model.
bool surfaceMapsFromGifti(const gifti_image& image, const std::string& giftiPath, SMPFile& model,
                          std::string& problem);

// The map names in the host's code page, Windows-1252, when every one has its
// characters there; otherwise all stay UTF-8 (false). Either way each is cut
// to what a surface map file holds.
bool mapNamesToHostCodePage(std::vector<SMPMap>& maps);

}  // namespace varnel

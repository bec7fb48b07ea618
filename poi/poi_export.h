#pragma once
#include <optional>
#include <string>

#include "gifti/gifti_encoding.h"
#include "gifti/gifti_image.h"
#include "gifti/gifti_outline.h"
#include "poi/poi_file.h"

namespace varnel {

// The patches as a sparse GIFTI label image: a node-index array listing the
// vertices of every patch one patch after the other, a parallel label array
// holding each listed vertex's patch number, and a label table with patch i
// as key i. ASCII-encoded. Null when no patch has a vertex (a file of empty
// arrays opens nowhere), or when the lists are shorter than their counts.
GiftiImagePtr buildPOIImage(const POIFile& pois);

// The same file for our own writer, in the encoding given: the vertex lists
// are read from the patches, which must outlive the outline, as they are
// written. None where buildPOIImage gives null.
std::optional<GiftiOutline> poiOutline(const POIFile& pois, GiftiEncoding encoding);

// "Export" of patches of interest: a .poi file (fromFile) or the host's
// current patches, written beside it as NAME.label.gii. False when the patches
// could not be obtained or the file not written. The arrays are in the
// encoding given.
bool exportPOIToGifti(const std::string& path, bool fromFile, bool doBinaryExport,
                      GiftiEncoding encoding = GiftiEncoding::Ascii);

}  // namespace varnel

#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "gifti/gifti_encoding.h"
#include "gifti/gifti_image.h"
#include "gifti/gifti_outline.h"
#include "kinds/export_choices.h"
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
// written. A structure given is the image's "AnatomicalStructurePrimary".
// None where buildPOIImage gives null.
std::optional<GiftiOutline> poiOutline(const POIFile& pois, GiftiEncoding encoding,
                                       const std::string& structure = "");

// The patches as a dense GIFTI label image, the form label tools take: one
// label per vertex of the mesh (NrOfMeshVertices), key 0 (its own entry,
// transparent) for vertices in no patch and key i + 1 for patch i. A vertex
// in several patches is labelled with the first; `overlaps` counts them. Null,
// with `problem` saying why, when the mesh size is unknown, a vertex lies
// outside the mesh or the lists are shorter than their counts.
GiftiImagePtr buildDensePOIImage(const POIFile& pois, int64_t& overlaps, std::string& problem);

// The same file for our own writer, in the encoding given, with the structure
// as poiOutline takes it. None, with `problem` saying why, where
// buildDensePOIImage gives null.
std::optional<GiftiOutline> densePOIOutline(const POIFile& pois, GiftiEncoding encoding,
                                            int64_t& overlaps, std::string& problem,
                                            const std::string& structure = "");

// "Export" of patches of interest: a .poi file (fromFile) or the host's
// current patches, written beside it as NAME.label.gii, dense when chosen.
// False when the patches could not be obtained or the file not written. The
// arrays are in the encoding given.
bool exportPOIToGifti(const std::string& path, bool fromFile, bool doBinaryExport,
                      GiftiEncoding encoding = GiftiEncoding::Ascii,
                      const ExportChoices& choices = ExportChoices());

}  // namespace varnel

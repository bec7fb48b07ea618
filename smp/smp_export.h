#pragma once
#include <optional>
#include <string>

#include "gifti/gifti_encoding.h"
#include "gifti/gifti_image.h"
#include "gifti/gifti_outline.h"
#include "kinds/export_choices.h"
#include "smp/smp_file.h"

namespace varnel {

// The maps as a GIFTI image: one one-dimensional ASCII float array of
// NrOfVertices values per map, with the map type's intent and the degrees of
// freedom as "intent_p1" and "intent_p2" and the map name as "Name". The
// values are copied. Null when
// there are no vertices, a map holds too few values, or gifticlib fails.
GiftiImagePtr buildSurfaceMapImage(const SMPFile& maps);

// The same file for our own writer, in the encoding given, logging each map
// as buildSurfaceMapImage does; the values are read from the maps, which must
// outlive the outline, as they are written. A structure given is the image's
// "AnatomicalStructurePrimary". None where buildSurfaceMapImage gives null.
std::optional<GiftiOutline> surfaceMapOutline(const SMPFile& maps, GiftiEncoding encoding,
                                              const std::string& structure = "");

// "Export" of surface maps: a file (fromFile) or the maps of the host's
// current surface, to GIFTI beside it. False when the maps could not be had
// or the GIFTI file not written; nothing is then left under its name. The
// arrays are in the encoding given.
bool exportSurfaceMapsToGifti(const std::string& path, bool fromFile, bool doBinaryExport,
                              GiftiEncoding encoding = GiftiEncoding::Ascii,
                              const ExportChoices& choices = ExportChoices());

}  // namespace varnel

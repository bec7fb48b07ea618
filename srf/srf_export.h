#pragma once
#include <optional>
#include <string>

#include "gifti/gifti_encoding.h"
#include "gifti/gifti_image.h"
#include "gifti/gifti_outline.h"
#include "kinds/export_choices.h"
#include "srf/srf_file.h"

namespace varnel {

// The surface as a GIFTI image: a point-set array with the coordinates and a
// triangle array, ASCII-encoded, with the metadata derived from FileName; a
// structure given takes the place of the one FileName marks.
// Null for a surface without vertices or triangles, whose arrays hold fewer
// than its counts announce, or with a triangle naming a vertex it lacks.
GiftiImagePtr buildSurfaceImage(const SRFFile& surface, const std::string& structure = "");

// The same file for our own writer, in the encoding given: the coordinates
// and triangles are read from the surface, which must outlive the outline,
// as they are written. A structure given is also the image's
// "AnatomicalStructurePrimary". None where buildSurfaceImage gives null.
std::optional<GiftiOutline> surfaceOutline(const SRFFile& surface, GiftiEncoding encoding,
                                           const std::string& structure = "");

// "Export" of a surface: a .srf file (fromFile) or the host's current surface,
// written beside it as NAME.surf.gii, with its colours as NAME.label.gii first
// when doExportColors is set. The surface's arrays are written in the encoding
// given. False when the surface could not be obtained or a file could not be
// written.
bool exportSurfaceToGifti(const std::string& path, bool fromFile, bool doBinaryExport,
                          bool doExportColors, GiftiEncoding encoding = GiftiEncoding::Ascii,
                          const ExportChoices& choices = ExportChoices());

}  // namespace varnel

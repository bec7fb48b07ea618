#pragma once
#include <optional>
#include <string>

#include "gifti/gifti_image.h"
#include "gifti/gifti_outline.h"
#include "srf/srf_file.h"

namespace varnel {

// The surface's vertex colour codes as a GIFTI label image: one INT32 label
// per vertex and a label table. The code of vertex 0 picks the form: below
// kDirectColorBase the two curvature entries, else one entry per distinct code
// (curvature indices among them named and coloured as in the curvature form).
// Null for a surface without vertices or with fewer colour codes than vertices.
GiftiImagePtr buildCurvatureLabelImage(const SRFFile& surface);

// The same file for our own writer, Base64Binary, with the structure given
// as its "AnatomicalStructurePrimary": the codes are read from the surface,
// which must outlive the outline, as they are written. None where
// buildCurvatureLabelImage gives null.
std::optional<GiftiOutline> curvatureLabelOutline(const SRFFile& surface,
                                                  const std::string& structure = "");

// Writes the label image beside the surface as NAME.label.gii, with the
// structure given as its "AnatomicalStructurePrimary", and logs the outcome;
// true when the file was written.
bool exportCurvatureColorLabels(const SRFFile& surface, const std::string& structure = "");

}  // namespace varnel

#pragma once
#include <optional>
#include <string>

#include "gifti/gifti_encoding.h"
#include "gifti/gifti_image.h"
#include "gifti/gifti_outline.h"
#include "kinds/export_choices.h"
#include "mtc/mtc_file.h"

namespace varnel {

// The time course as a GIFTI image: one ASCII time-series array per volume,
// logging each volume as it is added, with the plug-in version and the TR as
// "TimeStep" in the image metadata. Null, before any array is allocated, for
// volumes without vertices, negative counts or Data shorter than the counts.
GiftiImagePtr buildTimeCourseImage(const MTCFile& model);

// The same file for our own writer, in the encoding given, logging each
// volume as buildTimeCourseImage does: each volume is read from the model,
// which must outlive the outline, as it is written. A structure given is the
// image's "AnatomicalStructurePrimary". None where buildTimeCourseImage gives
// null.
std::optional<GiftiOutline> timeCourseOutline(const MTCFile& model, GiftiEncoding encoding,
                                              const std::string& structure = "");

// "Export" of a mesh time course: an .mtc file (fromFile) or the host's
// current one, written beside it as NAME.time.gii (or with the suffix chosen).
// False when it could not be obtained or the file not written. The arrays are
// in the encoding given.
bool exportTimeCourseToGifti(const std::string& path, bool fromFile, bool doBinaryExport,
                             GiftiEncoding encoding = GiftiEncoding::Ascii,
                             const ExportChoices& choices = ExportChoices());

}  // namespace varnel

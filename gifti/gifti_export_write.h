#pragma once
#include <string>

#include "gifti/gifti_encoding.h"
#include "gifti/gifti_image.h"

namespace varnel {

// Adds (or replaces) a metadata entry of an exported image or array, the
// value as GIFTI character data; false when gifticlib refuses it.
bool addGiftiMetadata(giiMetaData& meta, const char* name, const std::string& value);

// The structure an export writes for the input named `fileName`: `choice`
// itself, or with "auto" the one the name marks (logged when it marks none);
// empty for none. False, logged, for a structure Workbench does not know.
bool exportedStructure(const std::string& choice, const std::string& fileName,
                       std::string& structure);

// The structure as the image's "AnatomicalStructurePrimary", where Workbench
// looks for it in every file; nothing for an empty one. False when gifticlib
// refuses it.
bool addStructureMetadata(gifti_image& image, const std::string& structure);

// Writes an exported image (null when it could not be built), its arrays in
// the encoding given, and tells the host log how it went; true when the file
// was written.
bool writeExportedImage(gifti_image* image, const std::string& output, GiftiEncoding encoding);

}  // namespace varnel

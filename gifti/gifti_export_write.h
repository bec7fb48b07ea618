#pragma once
#include <string>

#include "gifti/gifti_encoding.h"
#include "gifti/gifti_image.h"

namespace varnel {

// Adds (or replaces) a metadata entry of an exported image or array, the
// value as GIFTI character data; false when gifticlib refuses it.
bool addGiftiMetadata(giiMetaData& meta, const char* name, const std::string& value);

// Writes an exported image (null when it could not be built), its arrays in
// the encoding given, and tells the host log how it went; true when the file
// was written.
bool writeExportedImage(gifti_image* image, const std::string& output, GiftiEncoding encoding);

}  // namespace varnel

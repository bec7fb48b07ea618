#pragma once
#include <optional>
#include <string>

#include "gifti/gifti_outline.h"

namespace varnel {

// A metadata entry of an exported file: the name as it is, the value as
// GIFTI character data.
GiftiMetadataEntry exportedMetadata(const char* name, const std::string& value);

// Writes an exported file (none when it could not be outlined) with our own
// writer and tells the host log how it went; true when the file was written.
bool writeExportedOutline(const std::optional<GiftiOutline>& outline, const std::string& output);

}  // namespace varnel

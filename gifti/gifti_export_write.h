#pragma once
#include <optional>
#include <string>
#include <vector>

#include "gifti/gifti_outline.h"

namespace varnel {

// A metadata entry of an exported file: the name as it is, the value as
// GIFTI character data.
GiftiMetadataEntry exportedMetadata(const char* name, const std::string& value);

// The structure an export writes for the input named `fileName`: `choice`
// itself, or with "auto" the one the name marks (logged when it marks none);
// empty for none. False, logged, for a structure Workbench does not know.
bool exportedStructure(const std::string& choice, const std::string& fileName,
                       std::string& structure);

// The structure as the file's "AnatomicalStructurePrimary", where Workbench
// looks for it in every file: an entry of that name takes its value, else it
// is added last; nothing for an empty one.
void addStructureMetadata(std::vector<GiftiMetadataEntry>& metadata, const std::string& structure);

// The metadata of an exported image: the plug-in's version first, then the
// kind's own entries, then the structure as above.
std::vector<GiftiMetadataEntry> exportedImageMetadata(std::vector<GiftiMetadataEntry> own,
                                                      const std::string& structure);

// Writes an exported file (none when it could not be outlined) with our own
// writer and tells the host log how it went; true when the file was written.
bool writeExportedOutline(const std::optional<GiftiOutline>& outline, const std::string& output);

}  // namespace varnel

/*
 * Prepares the metadata of an exported file and reports in the host log how the export went.
 * exportedStructure settles the anatomical structure first; its result goes into
 * exportedImageMetadata, and the finished outline into writeExportedOutline. An empty structure
 * means none throughout and is no error.
 */
#include "gifti/gifti_export_write.h"

#include "core/anatomical_structures.h"
#include "core/failure_texts.h"
#include "core/plugin_version.h"
#include "core/text_format.h"
#include "gifti/gifti_stream_writer.h"
#include "gifti/gifti_text.h"
#include "hostapi/host_callbacks.h"

namespace varnel {

GiftiMetadataEntry exportedMetadata(const char* name, const std::string& value) {
  return {name, giftiCharacterData(value)};
}

// The output string is set even when the result is false, so use it only after true. A name
// derived from the file name passes the same Workbench check as one chosen by hand.
bool exportedStructure(const std::string& choice, const std::string& fileName,
                       std::string& structure) {
  structure = choice == kStructureFromName ? structureFromFileName(fileName) : choice;
  if (choice == kStructureFromName && structure.empty()) {
    ktLogText(formatText("No anatomical structure in the file name of %s: written without one.",
                         fileName.c_str()));
  }
  // Finding no structure in the file name is logged above but does not stop the export.
  if (structure.empty() || isWorkbenchStructure(structure)) return true;
  ktLogText(formatText(failureFormat(Failure::UnknownStructure), structure.c_str()));
  ktLogText(failureFormat(Failure::ExportFailed));
  return false;
}

// Replaces the value in place, so an existing entry keeps its position; if the name occurs twice,
// just the first is changed.
void addStructureMetadata(std::vector<GiftiMetadataEntry>& metadata, const std::string& structure) {
  if (structure.empty()) return;
  GiftiMetadataEntry entry = exportedMetadata("AnatomicalStructurePrimary", structure);
  for (GiftiMetadataEntry& e : metadata) {
    if (e.name == entry.name) {
      e.value = entry.value;
      return;
    }
  }
  metadata.push_back(entry);
}

std::vector<GiftiMetadataEntry> exportedImageMetadata(std::vector<GiftiMetadataEntry> own,
                                                      const std::string& structure) {
  std::vector<GiftiMetadataEntry> metadata = {
      exportedMetadata("GIFTI plugin version", kPluginVersion)};
  metadata.insert(metadata.end(), own.begin(), own.end());
  // Runs after the kind's own entries are in, so that a structure given here overrides one among
  // them instead of standing beside it.
  addStructureMetadata(metadata, structure);
  return metadata;
}

namespace {

bool tellExportOutcome(bool written, const std::string& output) {
  if (!written) {
    ktLogText(failureFormat(Failure::ExportFailed));
    return false;
  }
  ktLogText(formatText("Exported to GIfTI format, name:\n %s", output.c_str()));
  return true;
}

}  // namespace

// A missing outline skips the writer through the short-circuit, yet still logs the failure.
bool writeExportedOutline(const std::optional<GiftiOutline>& outline, const std::string& output) {
  return tellExportOutcome(outline && writeGiftiOutline(*outline, output), output);
}

}  // namespace varnel

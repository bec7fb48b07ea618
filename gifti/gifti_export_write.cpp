#include "gifti/gifti_export_write.h"

#include "core/anatomical_structures.h"
#include "core/failure_texts.h"
#include "core/text_format.h"
#include "gifti/gifti_text.h"
#include "gifti/gifti_write.h"
#include "hostapi/host_callbacks.h"

namespace varnel {

bool addGiftiMetadata(giiMetaData& meta, const char* name, const std::string& value) {
  return gifti_add_to_meta(&meta, name, giftiCharacterData(value).c_str(), 1) == 0;
}

bool exportedStructure(const std::string& choice, const std::string& fileName,
                       std::string& structure) {
  structure = choice == kStructureFromName ? structureFromFileName(fileName) : choice;
  if (choice == kStructureFromName && structure.empty()) {
    ktLogText(formatText("No anatomical structure in the file name of %s: written without one.",
                         fileName.c_str()));
  }
  if (structure.empty() || isWorkbenchStructure(structure)) return true;
  ktLogText(formatText(failureFormat(Failure::UnknownStructure), structure.c_str()));
  ktLogText(failureFormat(Failure::ExportFailed));
  return false;
}

bool addStructureMetadata(gifti_image& image, const std::string& structure) {
  return structure.empty() || addGiftiMetadata(image.meta, "AnatomicalStructurePrimary", structure);
}

bool writeExportedImage(gifti_image* image, const std::string& output, GiftiEncoding encoding) {
  if (image != nullptr) {
    for (int i = 0; i < image->numDA; ++i)
      image->darray[i]->encoding = giftiCodeOfEncoding(encoding);
  }
  if (image == nullptr || !writeGiftiImage(*image, output)) {
    ktLogText(failureFormat(Failure::ExportFailed));
    return false;
  }
  ktLogText(formatText("Exported to GIfTI format, name:\n %s", output.c_str()));
  return true;
}

}  // namespace varnel

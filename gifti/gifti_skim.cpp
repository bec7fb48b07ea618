/*
 * Reads a GIFTI file at structure depth and reduces the image to its import kind, its distinct
 * intents and its distinct external file names, both lists in order of first appearance.
 */
#include "gifti/gifti_skim.h"

#include <algorithm>

#include "gifti/gifti_read.h"

namespace varnel {

bool skimGiftiFile(const std::string& path, GiftiSkim& skim, std::string& problem) {
  skim = GiftiSkim{};
  GiftiFileRead read;
  if (!readGiftiImage(path, GiftiReadDepth::Structure, read, problem)) return false;
  const gifti_image& image = *read.image;
  skim.kind = classifyGiftiImage(image);
  for (int i = 0; i < image.numDA; ++i) {
    const giiDataArray& array = *image.darray[i];
    std::string intent = gifti_intent_to_string(array.intent);
    // The reader's own record of an unknown intent, tied to the array by index, replaces the name
    // gifticlib gives for the code.
    for (const GiftiUnknownIntent& unknown : read.unknownIntents) {
      if (unknown.array == i) intent = unknown.name;
    }
    if (std::find(skim.intents.begin(), skim.intents.end(), intent) == skim.intents.end()) {
      skim.intents.push_back(std::move(intent));
    }
    // The null check must come before the std::string is built from the name.
    if (array.encoding != GIFTI_ENCODING_EXTBIN || array.ext_fname == nullptr) continue;
    const std::string name = array.ext_fname;
    if (std::find(skim.externalFileNames.begin(), skim.externalFileNames.end(), name) ==
        skim.externalFileNames.end()) {
      skim.externalFileNames.push_back(name);
    }
  }
  return true;
}

}  // namespace varnel

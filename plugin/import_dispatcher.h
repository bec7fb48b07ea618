#pragma once

namespace varnel {

// "Import": reads a chosen GIFTI file and builds the host object its intents call for.
bool importFromGifti(int fileTypeId, bool printToLogtab, bool openInHost, bool reverseWinding,
                     bool addColorsFile);

}  // namespace varnel

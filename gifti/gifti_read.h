#pragma once
#include <string>

#include "gifti/gifti_reader.h"

namespace varnel {

// Reads a GIFTI file to the depth asked. False when the file is missing,
// fails the reader's checks or cannot be read; for a failed check `problem`
// is then one log line that names the file and says what is wrong,
// otherwise it is empty and the caller says that the file could not be read.
bool readGiftiImage(const std::string& path, GiftiReadDepth depth, GiftiFileRead& read,
                    std::string& problem);

// The same for a Data read with each array handed to `visit` and then freed.
bool readGiftiImageArrayByArray(const std::string& path, const GiftiArrayVisit& visit,
                                GiftiFileRead& read, std::string& problem);

// The log line that refuses an array whose Intent name is not known.
std::string unknownIntentLine(const std::string& path, const GiftiUnknownIntent& unknown);

}  // namespace varnel

#pragma once
#include <string>

#include "gifti/gifti_image.h"

namespace varnel {

// Reads a GIFTI file with gifticlib, with its data or only its header and
// metadata, once it has passed the file check. Null when the file is missing,
// fails the check or cannot be read; for a failed check `problem` is then one
// log line that names the file and says what is wrong, otherwise it is empty
// and the caller says that the file could not be read. Old encoding names
// are read as the current ones, and external data files are taken from the
// GIFTI file's folder; a missing or short one makes the read fail with a
// `problem` naming it.
GiftiImagePtr readGiftiImage(const std::string& path, bool withData, std::string& problem);

}  // namespace varnel

#pragma once
#include <string>

#include "smp/smp_file.h"

namespace varnel {

enum class SMPReadStatus {
  Ok,
  CannotOpen,
  DataError,  // a map's values end early
  FileError,  // any other part ends early, or a negative count
};

// Reads a binary SMP file of any version: the fields the version carries, the
// lag fields only for cross-correlation maps. Sets FileName to the path first.
// Texts longer than kSMPMaxTextLength are cut.
SMPReadStatus decodeSMPFile(const std::string& path, SMPFile& model);

// Writes a model of version 5 (every field present) at path. Refuses a model
// of another version or whose maps do not hold NrOfVertices values each. The
// file appears complete or not at all: an existing file stays as it was.
bool encodeSMPFile(const SMPFile& model, const std::string& path);

}  // namespace varnel

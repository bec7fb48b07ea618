#pragma once

namespace varnel {

// "Print": the header report of a chosen file of the kind (fromFile) or of
// the host's current object. True for a number that names no kind.
bool printHeader(int fileTypeId, bool fromFile, bool toFile, bool toLog);

}  // namespace varnel

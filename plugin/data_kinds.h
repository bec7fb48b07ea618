#pragma once
#include "kinds/data_kind.h"

namespace varnel {

// The kind of a FileTypeId, or null for a number that names none.
const DataKind* dataKind(int fileTypeId);

}  // namespace varnel

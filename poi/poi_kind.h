#pragma once
#include "kinds/data_kind.h"

namespace varnel {

// Patches of interest: POI files and the host's current patches.
const DataKind& poiKind();

}  // namespace varnel

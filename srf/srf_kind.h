#pragma once
#include "kinds/data_kind.h"

namespace varnel {

// Surfaces: SRF files and the host's current surface.
const DataKind& srfKind();

}  // namespace varnel

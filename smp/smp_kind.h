#pragma once
#include "kinds/data_kind.h"

namespace varnel {

// Surface maps: SMP files and the maps of the host's current surface.
const DataKind& smpKind();

}  // namespace varnel

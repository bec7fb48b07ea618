#pragma once
#include "srf/srf_file.h"

namespace ardanis {

// The current surface, or null when the host has none.
const varnel::SRFFile* currentSurface();

}  // namespace ardanis

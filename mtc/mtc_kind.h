#pragma once
#include "kinds/data_kind.h"

namespace varnel {

// Mesh time courses: MTC files and the time course of the host's current surface.
const DataKind& mtcKind();

}  // namespace varnel

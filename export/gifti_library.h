#pragma once

// gifticlib's header declares its functions without C linkage for C++; this
// header must come before any other inclusion of it.
extern "C" {
#include <gifti_io.h>
}

#include "formats/gifti_image.h"

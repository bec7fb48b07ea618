#pragma once

// gifticlib declares its functions without C linkage for C++, so its header
// must first be seen inside extern "C"; include this before anything else
// that includes it.
extern "C" {
#include <gifti_io.h>
}

#include "formats/gifti_image.h"

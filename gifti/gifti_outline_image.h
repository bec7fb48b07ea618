#pragma once
#include "gifti/gifti_image.h"
#include "gifti/gifti_outline.h"

namespace varnel {

// The image of gifticlib's that an outline describes, its values copied into
// the image: what gifti_write_image writes of it is what our writer must
// write of the outline. Null when gifticlib refuses a part of it or an
// array's values do not come to its dimensions.
GiftiImagePtr giftiImageOfOutline(const GiftiOutline& outline);

}  // namespace varnel

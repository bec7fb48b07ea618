#pragma once
#include <cstddef>

namespace varnel {

// Gives the whole memory pages inside [begin, begin + bytes) back to the
// system: the block stays the owner's to free, but what those pages held
// reads as zeros from now on. For values that have been copied where they
// end and are not read again, so that the copy and its source are not both
// held whole. Does nothing where the system has no such call.
void releasePages(const void* begin, size_t bytes);

}  // namespace varnel

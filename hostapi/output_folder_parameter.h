#pragma once
#include <cstddef>

#include "core/varnel_parameters.h"

namespace varnel {

// The plug-in's buffer for kOutputFolderParameter. A text that fills the buffer to its last byte
// may have been cut: the longest folder taken is one byte shorter.
inline constexpr size_t kOutputFolderCapacity = 4096;
inline constexpr size_t kLongestOutputFolder = kOutputFolderCapacity - 2;

}  // namespace varnel

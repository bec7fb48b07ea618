#pragma once
#include <cstddef>

namespace varnel {

// A text parameter the host never sends: the folder the plug-in writes its
// outputs into. Empty (as every host leaves it) means beside each input.
inline constexpr const char* kOutputFolderParameter = "VarnelOutputFolderPath";

// The plug-in's buffer for it. A text that fills the buffer to its last byte
// may have been cut: the longest folder taken is one byte shorter.
inline constexpr size_t kOutputFolderCapacity = 4096;
inline constexpr size_t kLongestOutputFolder = kOutputFolderCapacity - 2;

}  // namespace varnel

#pragma once
#include <cstddef>
#include <optional>
#include <string>

#include "core/file_kinds.h"

namespace varnel {

// Sizes of the name buffers the host's file dialog fills.
inline constexpr size_t kFileNameBufferSize = 256;
inline constexpr size_t kExportFileNameBufferSize = 501;

// Shows the host's file-open dialog; the chosen path, or nothing when the
// user cancelled.
std::optional<std::string> askForFile(const char* title, const char* filter,
                                      size_t bufferSize = kFileNameBufferSize);

// The same, telling the user with the dialog's message box when no file was chosen.
std::optional<std::string> askForFileOrTell(const FileDialogTexts& dialog,
                                            size_t bufferSize = kFileNameBufferSize);

}  // namespace varnel

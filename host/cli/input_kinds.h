#pragma once
#include <string>

#include "core/file_kinds.h"
#include "host/cli/cli_options.h"

namespace varnel_cli {

// The kind a file's extension names: a host format's, or with `orGifti` any
// GIFTI file's; null when none does.
const varnel::FileKindNames* kindOfExtension(const std::string& path, bool orGifti);

// What is said of a file with none of those extensions: "is not a ... file".
std::string notOfTheKinds(bool orGifti);

// The FileTypeId of an input of `command` (print, export or import), as the
// host's file dialog of the command would hand it out; 0 with `problem` set
// when the dialog would not take the file. An import takes any GIFTI file:
// its kind is the one its name says, else a surface's until its arrays tell.
int inputKindOf(Command command, const std::string& path, std::string& problem);

// The FileTypeId of the host's current object --type names.
int currentKindOf(const std::string& typeWord);

}  // namespace varnel_cli

#pragma once
#include <string>

#include "host/cli/cli_options.h"

namespace varnel_cli {

// The FileTypeId of an input of `command` (print, export or import), as the
// host's file dialog of the command would hand it out; 0 with `problem` set
// when the dialog would not take the file. An import takes any GIFTI file:
// its kind is the one its name says, else a surface's until its arrays tell.
int inputKindOf(Command command, const std::string& path, std::string& problem);

// The FileTypeId of the host's current object --type names.
int currentKindOf(const std::string& typeWord);

}  // namespace varnel_cli

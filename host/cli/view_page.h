#pragma once
#include <string>

#include "host/cli/view_inputs.h"

namespace varnel_cli {

// The folder of what pages are made of: the page template, the drawing
// library and its notices. Beside an install's bin/ as share/varnel/view, in a
// build beside the command.
std::string viewAssetsFolder();

// Writes the page of `data` at `path`, whole or not at all: the template of
// `assets` with the library and every value inside it, so that it opens from
// the file alone. False with `problem` saying why.
bool writeViewPage(const ViewData& data, const std::string& assets, const std::string& path,
                   std::string& problem);

}  // namespace varnel_cli

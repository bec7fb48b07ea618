#pragma once

namespace varnel_cli {

// What the host's GUI script does with an import's result it is told to
// open (--open): loads the maps, opens a surface as its current one, and
// says so on standard error.
void openImportResult();

}  // namespace varnel_cli

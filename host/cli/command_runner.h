#pragma once
#include "host/cli/cli_options.h"
#include "host/cli/plugin_loader.h"

namespace varnel_cli {

// Checks the files of the command line as the host's dialogs would, sets up
// the host's documents and runs the plug-in once per input. Returns the exit
// status; throws UsageError for a file the host would not accept.
int runCommand(const Options& options, LoadedPlugin& plugin);

}  // namespace varnel_cli

#pragma once
#include "host/cli/cli_options.h"

namespace varnel_cli {

// `varnel view`: the page of a surface and what belongs to it, read without
// the plug-in's host; the exit status.
int runView(const Options& options);

}  // namespace varnel_cli

#pragma once
#include "host/cli/cli_options.h"

namespace varnel_cli {

// `varnel show FILE...`: every field of each host file and GIFTI file, read
// with the codecs and the GIFTI reader rather than the plug-in, as text or as
// JSON. Returns the exit status.
int runShow(const Options& options);

}  // namespace varnel_cli

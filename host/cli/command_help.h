#pragma once
#include <string>

#include "host/cli/cli_options.h"

namespace varnel_cli {

// The text of `varnel --help` (Command::Help) or of `varnel COMMAND --help`,
// ending with where the manual is.
std::string helpText(Command command, const std::string& manual);

}  // namespace varnel_cli

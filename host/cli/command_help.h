#pragma once
#include <string>

#include "host/cli/cli_options.h"

namespace varnel_cli {

// The text of `varnel --help` (Command::Help) or of `varnel COMMAND --help`.
std::string helpText(Command command);

}  // namespace varnel_cli

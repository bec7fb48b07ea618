#pragma once
#include <string>

namespace varnel_cli {

// Shows the host's log on standard output (unless quiet) and each message box
// on standard error, and keeps the last text of either, which says why a
// command failed.
void showHostOutput(bool quiet);

// The last log text or message box since the last call, on one line (empty
// when there was none); the host's log is emptied.
std::string takeLastHostText();

}  // namespace varnel_cli

#pragma once
#include <string>

namespace varnel_cli {

// Says on standard error which maps a command had the host load onto its surface.
void tellLoadedMaps();

}  // namespace varnel_cli

#pragma once
#include <string>

namespace ardanis {

// Notes a path the plug-in asked the host to load patches from.
void recordPatchLoadRequest(const std::string& path);

}  // namespace ardanis

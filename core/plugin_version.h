#pragma once

namespace varnel {

// The plug-in's version text: getPluginVersion returns it and every image we
// write carries it.
inline constexpr const char* kPluginVersion = "1.4";

}  // namespace varnel

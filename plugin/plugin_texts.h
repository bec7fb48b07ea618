#pragma once
#include "core/plugin_version.h"

namespace varnel {

// The plug-in's descriptive texts as the host reads them.
extern const char* const kPluginName;
extern const char* const kPluginDescription;
extern const char* const kPluginAuthor;
extern const char* const kPluginHelpFile;
extern const char* const kPluginGUIScript;

}  // namespace varnel

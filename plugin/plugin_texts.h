#pragma once

namespace varnel {

// The plug-in's descriptive texts as the host reads them.
inline constexpr const char* kPluginVersion = "1.4";
extern const char* const kPluginName;
extern const char* const kPluginDescription;
extern const char* const kPluginAuthor;
extern const char* const kPluginHelpFile;
extern const char* const kPluginGUIScript;

}  // namespace varnel

// The plain functions the host looks up when it loads the library.
#include <new>

#include "plugin/giftiplugin.h"
#include "plugin/plugin_texts.h"

extern "C" {

// C linkage keeps these names unmangled, so they can be looked up as written. When memory runs out
// the caller gets null instead of an exception, and nothing here keeps or frees the object.
VARNEL_API ARKTPluginInterface* createPlugin() { return new (std::nothrow) giftiplugin(); }
VARNEL_API const char* getPluginName() { return varnel::kPluginName; }
VARNEL_API const char* getPluginDescription() { return varnel::kPluginDescription; }
VARNEL_API const char* getAuthor() { return varnel::kPluginAuthor; }
VARNEL_API const char* getHelpFile() { return varnel::kPluginHelpFile; }
VARNEL_API const char* getPluginVersion() { return varnel::kPluginVersion; }
VARNEL_API const char* getGUIScript() { return varnel::kPluginGUIScript; }
}

// No includes beyond these two: on Windows this file is built for the
// Microsoft compiler's ABI, without a standard library.
#include "host/cli/plugin_calls.h"

#include "plugin/plugin_interface.h"

namespace {
ARKTPluginInterface* object(void* plugin) { return static_cast<ARKTPluginInterface*>(plugin); }
}  // namespace

extern "C" {

void* varnelCreatePluginObject(void (*createPlugin)(void)) {
  return reinterpret_cast<ARKTPluginInterface* (*)()>(createPlugin)();
}

int varnelInitPluginObject(void* plugin) { return object(plugin)->initPlugin() ? 1 : 0; }

int varnelExecutePluginObject(void* plugin) { return object(plugin)->execute() ? 1 : 0; }

void varnelDeletePluginObject(void* plugin) { delete object(plugin); }

}  // extern "C"

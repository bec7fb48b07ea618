#pragma once
// The host's calls of the plug-in object, behind a plain C border. On Windows
// plugin_calls.cpp is built with the Microsoft compiler's rules, as the real
// host is, so the object is called through the slots that compiler uses.

#ifdef __cplusplus
extern "C" {
#endif

// createPlugin as GetProcAddress or dlsym find it; the object it makes, or null.
void* varnelCreatePluginObject(void (*createPlugin)(void));
// initPlugin and execute: 1 for true, 0 for false.
int varnelInitPluginObject(void* plugin);
int varnelExecutePluginObject(void* plugin);
// Deletes the object as the host does, through its virtual destructor.
void varnelDeletePluginObject(void* plugin);

#ifdef __cplusplus
}
#endif

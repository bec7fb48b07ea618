// Built for the Microsoft compiler's ABI, without a standard library: the
// exported members are reached through the DLL's import library, as a host
// built with that compiler reaches them.
#include "tests/wine/tools/object_life_calls.h"

#include "plugin/giftiplugin.h"

// The constructors' names, each used twice below.
#define INTERFACE_CONSTRUCTOR "??0ARKTPluginInterface@@QEAA@XZ"
#define INTERFACE_COPY "??0ARKTPluginInterface@@QEAA@AEBV0@@Z"
#define STATIC_INTERFACE_CONSTRUCTOR "??0ARKTPluginInterface@static_intf@@QEAA@XZ"
#define STATIC_INTERFACE_COPY "??0ARKTPluginInterface@static_intf@@QEAA@AEBV01@@Z"
#define PLUGIN_CONSTRUCTOR "??0giftiplugin@@QEAA@XZ"
#define PLUGIN_COPY "??0giftiplugin@@QEAA@AEBV0@@Z"

namespace {

// The members under their exported names, declared as functions so that what
// a constructor returns can be seen.
extern "C" {
__declspec(dllimport) void* interfaceConstructor(void*) __asm__(INTERFACE_CONSTRUCTOR);
__declspec(dllimport) void* interfaceCopy(void*, const void*) __asm__(INTERFACE_COPY);
__declspec(dllimport) extern const
    void* const interfaceTable[] __asm__("??_7ARKTPluginInterface@@6B@");
__declspec(dllimport) void* staticInterfaceConstructor(void*) __asm__(STATIC_INTERFACE_CONSTRUCTOR);
__declspec(dllimport) void* staticInterfaceCopy(void*, const void*) __asm__(STATIC_INTERFACE_COPY);
__declspec(dllimport) extern const
    void* const staticInterfaceTable[] __asm__("??_7ARKTPluginInterface@static_intf@@6B@");
__declspec(dllimport) void* pluginConstructor(void*) __asm__(PLUGIN_CONSTRUCTOR);
__declspec(dllimport) void* pluginCopy(void*, const void*) __asm__(PLUGIN_COPY);
__declspec(dllimport) extern const void* const pluginTable[] __asm__("??_7giftiplugin@@6B@");
__declspec(dllimport) void pluginCompleteDestructor(void*) __asm__("??1giftiplugin@@UEAA@XZ");
}

const char* const kNames[] = {INTERFACE_CONSTRUCTOR,        INTERFACE_COPY,
                              STATIC_INTERFACE_CONSTRUCTOR, STATIC_INTERFACE_COPY,
                              PLUGIN_CONSTRUCTOR,           PLUGIN_COPY};
constexpr int kCount = static_cast<int>(sizeof kNames / sizeof kNames[0]);

}  // namespace

extern "C" {

int varnelLifeConstructors(void) { return kCount; }

const char* varnelLifeConstructorName(int constructor) { return kNames[constructor]; }

// Switches rather than a table of the addresses, which would need code at
// start-up: an imported address is known only once the DLL is loaded.
void* varnelLifeConstruct(int constructor, void* storage, const void* original) {
  switch (constructor) {
    case 0:
      return interfaceConstructor(storage);
    case 1:
      return interfaceCopy(storage, original);
    case 2:
      return staticInterfaceConstructor(storage);
    case 3:
      return staticInterfaceCopy(storage, original);
    case 4:
      return pluginConstructor(storage);
    default:
      return pluginCopy(storage, original);
  }
}

const void* varnelLifeTable(int constructor) {
  if (constructor < 2) return interfaceTable;
  if (constructor < 4) return staticInterfaceTable;
  return pluginTable;
}

void varnelLifeDestroyInPlace(void* object) {
  static_cast<ARKTPluginInterface*>(object)->~ARKTPluginInterface();
}

void varnelLifeCompleteDestructor(void* object) { pluginCompleteDestructor(object); }

int varnelLifePluginSize(void) { return static_cast<int>(sizeof(giftiplugin)); }

}  // extern "C"

#include "hostapi/module_lookup.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <dlfcn.h>
#endif

namespace varnel {
namespace {

class PlatformModuleLookup final : public ModuleLookup {
 public:
  void* findLoadedModule(const char* name) override {
#ifdef _WIN32
    return GetModuleHandleA(name);
#else
    // RTLD_NOLOAD only finds a module that is loaded already. It takes a
    // reference, which is given back at once: like GetModuleHandle, the
    // lookup must not keep the module alive.
    void* handle = dlopen(name, RTLD_LAZY | RTLD_NOLOAD);
    if (handle != nullptr) dlclose(handle);
    return handle;
#endif
  }

  HostEntry findEntry(void* module, const char* name) override {
#ifdef _WIN32
    return reinterpret_cast<HostEntry>(GetProcAddress(static_cast<HMODULE>(module), name));
#else
    return reinterpret_cast<HostEntry>(dlsym(module, name));
#endif
  }
};

PlatformModuleLookup platformLookup;
ModuleLookup* currentLookup = &platformLookup;

}  // namespace

ModuleLookup& moduleLookup() { return *currentLookup; }

void setModuleLookup(ModuleLookup* lookup) {
  currentLookup = lookup != nullptr ? lookup : &platformLookup;
}

}  // namespace varnel

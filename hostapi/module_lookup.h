#pragma once

namespace varnel {

using HostEntry = void (*)();

// The host module the call-backs are looked up in.
#ifdef _WIN32
inline constexpr const char* kHostModuleName = "ArdanisKT.exe";
#else
inline constexpr const char* kHostModuleName = "libArdanisKT.so";
#endif

// Finds an already loaded module and its exported entry points. Never loads a
// module. Tests put their own in place of the platform's.
class ModuleLookup {
 public:
  virtual ~ModuleLookup() = default;
  // The handle of the module when it is loaded in this process, else null.
  virtual void* findLoadedModule(const char* name) = 0;
  // The module's export of that name, or null.
  virtual HostEntry findEntry(void* module, const char* name) = 0;
};

ModuleLookup& moduleLookup();
// Null puts the platform's lookup back.
void setModuleLookup(ModuleLookup* lookup);

}  // namespace varnel

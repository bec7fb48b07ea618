// The plug-in object's life as a host built with the Microsoft compiler leads
// it. Every call of the object goes through code built for that compiler's
// ABI: the host's own (host/cli/plugin_calls.cpp) and object_life_calls.cpp.
// What the plug-in frees is counted at its import of free.
//   ObjectLife CASE   one "fact: value" line per fact the case establishes
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "host/cli/plugin_calls.h"
#include "tests/wine/tools/object_life_calls.h"

namespace {

using FreeFunction = void(__cdecl*)(void*);
// The address the import slot held before countFrees replaced it; countingFree releases every
// block through it.
FreeFunction realFree = nullptr;
const void* watched = nullptr;
int frees = 0;

// Stands in for free in the patched module. The null test matters because watched is null until
// the first watch, when free(nullptr) would otherwise count.
void __cdecl countingFree(void* block) {
  if (block != nullptr && block == watched) ++frees;
  realFree(block);
}

// Points the module's import of msvcrt's free at countingFree.
bool countFrees(HMODULE module) {
  // A module handle is the address the module is loaded at, and the offsets in its PE headers are
  // relative to that address.
  auto* base = reinterpret_cast<unsigned char*>(module);
  const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
  const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
  const IMAGE_DATA_DIRECTORY& imports =
      nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
  auto* dll = reinterpret_cast<IMAGE_IMPORT_DESCRIPTOR*>(base + imports.VirtualAddress);
  for (; dll->Name != 0; ++dll) {
    if (_stricmp(reinterpret_cast<const char*>(base + dll->Name), "msvcrt.dll") != 0) continue;
    // Two parallel arrays: the first keeps the imported names, while the loader has filled the
    // second with the resolved addresses. They advance together, so the entry named free leads to
    // the slot to patch.
    auto* name = reinterpret_cast<IMAGE_THUNK_DATA*>(base + dll->OriginalFirstThunk);
    auto* slot = reinterpret_cast<IMAGE_THUNK_DATA*>(base + dll->FirstThunk);
    for (; name->u1.AddressOfData != 0; ++name, ++slot) {
      // An import by ordinal carries no name, so its value must not be followed as an offset to
      // one.
      if (IMAGE_SNAP_BY_ORDINAL(name->u1.Ordinal)) continue;
      const auto* byName =
          reinterpret_cast<const IMAGE_IMPORT_BY_NAME*>(base + name->u1.AddressOfData);
      if (std::strcmp(reinterpret_cast<const char*>(byName->Name), "free") != 0) continue;
      // The import slots may lie in read-only memory once the module is loaded, so the page is
      // made writable for the swap and gets its old protection back afterwards.
      DWORD protection = 0;
      if (!VirtualProtect(&slot->u1.Function, sizeof slot->u1.Function, PAGE_READWRITE,
                          &protection)) {
        return false;
      }
      // Saved before the slot is overwritten, since countingFree calls through it.
      realFree = reinterpret_cast<FreeFunction>(slot->u1.Function);
      slot->u1.Function = reinterpret_cast<ULONG_PTR>(&countingFree);
      VirtualProtect(&slot->u1.Function, sizeof slot->u1.Function, protection, &protection);
      return true;
    }
  }
  return false;
}

// Flushed line by line, so facts already established are still printed if a later call crashes the
// process.
void fact(const std::string& name, const std::string& value) {
  std::printf("%s: %s\n", name.c_str(), value.c_str());
  std::fflush(stdout);
}
std::string yesNo(bool value) { return value ? "yes" : "no"; }

// Watches the block of an object for frees from now on.
void watch(const void* object) {
  watched = object;
  frees = 0;
}

// The export is handed on as a plain function pointer; the call itself is made by
// varnelCreatePluginObject. Gives null if the DLL has no createPlugin.
void* createObject(HMODULE dll) {
  auto create = reinterpret_cast<void (*)()>(GetProcAddress(dll, "createPlugin"));
  return create != nullptr ? varnelCreatePluginObject(create) : nullptr;
}

// Must keep step with the order of kNames and with the switch in varnelLifeConstruct.
constexpr int kPluginConstructor = 4;  // ??0giftiplugin@@QEAA@XZ in object_life_calls.cpp

void executeBeforeInit(HMODULE dll) {
  void* plugin = createObject(dll);
  watch(plugin);
  const int size = varnelLifePluginSize();
  // A copy of all the object's bytes, its table pointer included, so any write that execute makes
  // to the object itself shows in the comparison below.
  std::string before(static_cast<const char*>(plugin), size);
  const int first = varnelExecutePluginObject(plugin);
  const int second = varnelExecutePluginObject(plugin);
  fact("execute", std::to_string(first) + " " + std::to_string(second));
  fact("object unchanged", yesNo(before == std::string(static_cast<const char*>(plugin), size)));
  fact("frees", std::to_string(frees));
  varnelDeletePluginObject(plugin);
  fact("frees after delete", std::to_string(frees));
}

void initWithoutHost(HMODULE dll) {
  void* plugin = createObject(dll);
  fact("initPlugin", std::to_string(varnelInitPluginObject(plugin)));
  fact("execute", std::to_string(varnelExecutePluginObject(plugin)));
  varnelDeletePluginObject(plugin);
}

void constructInPlace() {
  alignas(16) unsigned char original[64], storage[64];
  for (int c = 0; c < varnelLifeConstructors(); ++c) {
    // A nonzero pattern, so a correct table pointer found afterwards was written by the
    // constructor and is not left over from the previous round.
    std::memset(storage, 0xA5, sizeof storage);
    // Each copy constructor follows its class's default one, which makes the original.
    if (c % 2 == 1) varnelLifeConstruct(c - 1, original, nullptr);
    void* returned = varnelLifeConstruct(c, storage, original);
    // The table pointer is the first thing in the object; memcpy reads it from the raw bytes
    // without treating them as another type.
    const void* table = nullptr;
    std::memcpy(&table, storage, sizeof table);
    fact(varnelLifeConstructorName(c), "returns its storage " + yesNo(returned == storage) +
                                           ", holds the exported table " +
                                           yesNo(table == varnelLifeTable(c)));
  }
}

// Tells destroying an object from freeing its block, first on stack storage, then on a block from
// createPlugin. The count runs on within each half, because watch is called once per block.
void destroy(HMODULE dll) {
  alignas(16) unsigned char storage[64];
  varnelLifeConstruct(kPluginConstructor, storage, nullptr);
  watch(storage);
  varnelLifeDestroyInPlace(storage);
  fact("own storage, entry 0 with flags 0, frees", std::to_string(frees));
  // The first object has been destroyed, so the second destructor needs a new one in the same
  // storage.
  varnelLifeConstruct(kPluginConstructor, storage, nullptr);
  varnelLifeCompleteDestructor(storage);
  fact("own storage, complete destructor, frees", std::to_string(frees));

  void* plugin = createObject(dll);
  watch(plugin);
  // With flags 0 the entry destroys the object but leaves its block allocated, which the reuse
  // below depends on.
  varnelLifeDestroyInPlace(plugin);
  fact("createPlugin's object, entry 0 with flags 0, frees", std::to_string(frees));
  // The block is still ours: a new object in it, deleted as the host deletes.
  varnelLifeConstruct(kPluginConstructor, plugin, nullptr);
  varnelDeletePluginObject(plugin);
  // This total includes any free counted at the previous fact, so the difference between the two
  // is what the delete added.
  fact("createPlugin's object, entry 0 with flags 1, frees", std::to_string(frees));
}

}  // namespace

int main(int argc, char** argv) {
  // A wrong number of arguments becomes an empty name, which matches no case and ends in the usage
  // message.
  const std::string what = argc == 2 ? argv[1] : "";
  // Finds the DLL only if it is already in the process and takes no reference to it. The import is
  // patched before any case runs, so that frees are counted from the first object on.
  HMODULE dll = GetModuleHandleA("Varnel.dll");
  if (dll == nullptr || !countFrees(dll)) {
    std::fprintf(stderr, "ObjectLife: Varnel.dll or its import of free not found\n");
    return 2;
  }
  if (what == "execute-before-init") {
    executeBeforeInit(dll);
  } else if (what == "init-without-host") {
    initWithoutHost(dll);
  } else if (what == "construct") {
    constructInPlace();
  } else if (what == "destroy") {
    destroy(dll);
  } else {
    std::fprintf(stderr,
                 "usage: ObjectLife execute-before-init|init-without-host|construct|destroy\n");
    return 2;
  }
  return 0;
}

/*
 * Loads the plug-in library, copies its descriptive texts, and creates, initialises and runs the
 * object it makes. The calls build on each other: load stores the library and the create function,
 * start uses that function to make the object, and execute needs that object. When a step fails,
 * what was obtained so far stays in the members and the destructor releases it. The platform
 * differences sit mostly in a few helpers that have the same names on both sides.
 */
#include "host/cli/plugin_loader.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <dlfcn.h>
#endif

#include <filesystem>

#include "host/cli/plugin_calls.h"

namespace varnel_cli {

namespace {
using TextFunction = const char* (*)();

#ifdef _WIN32
constexpr const char* kPluginFileName = "Varnel.dll";

void* openLibrary(const std::string& path, std::string& reason) {
  HMODULE library = LoadLibraryA(path.c_str());
  if (library == nullptr) reason = "error " + std::to_string(GetLastError());
  return reinterpret_cast<void*>(library);
}
void* findSymbol(void* library, const char* name) {
  // Through the generic function type, which every function type converts to.
  auto entry = reinterpret_cast<void (*)()>(GetProcAddress(static_cast<HMODULE>(library), name));
  return reinterpret_cast<void*>(entry);
}
void closeLibrary(void* library) { FreeLibrary(static_cast<HMODULE>(library)); }
std::filesystem::path ownPath() {
  std::string path(MAX_PATH, '\0');
  for (;;) {
    const DWORD length = GetModuleFileNameA(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0) return {};
    // A path that does not fit is cut off and the buffer size is returned, so only a smaller
    // length proves it whole. Otherwise the buffer doubles, from 260 to 520 and so on.
    if (length < path.size()) return path.substr(0, length);
    path.resize(path.size() * 2);
  }
}
#else
constexpr const char* kPluginFileName = "libVarnel.so";

void* openLibrary(const std::string& path, std::string& reason) {
  // RTLD_NOW resolves the library's undefined functions here, so a missing one fails the load with
  // a reason instead of stopping a later call. RTLD_LOCAL keeps its symbols out of the lookup for
  // libraries loaded afterwards.
  void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) {
    const char* text = dlerror();
    reason = text != nullptr ? text : "unknown";
  }
  return library;
}
void* findSymbol(void* library, const char* name) { return dlsym(library, name); }
void closeLibrary(void* library) { dlclose(library); }
std::filesystem::path ownPath() {
  std::error_code ignored;
  // On Linux this link leads to the running executable; if it cannot be read, the result is an
  // empty path.
  return std::filesystem::read_symlink("/proc/self/exe", ignored);
}
#endif

}  // namespace

// The object goes first, because the code of its destructor lies in the library. Either pointer
// may be null after a failed load or start.
LoadedPlugin::~LoadedPlugin() {
  if (plugin_ != nullptr) varnelDeletePluginObject(plugin_);
  if (library_ != nullptr) closeLibrary(library_);
}

bool LoadedPlugin::load(const std::string& path, std::string& error) {
  std::string reason;
  library_ = openLibrary(path, reason);
  if (library_ == nullptr) {
    error = "cannot load the plug-in " + path + ": " + reason;
    return false;
  }
  struct Text {
    const char* function;
    std::string* target;
  };
  // Pairs each exported function with the field it fills. A missing function fails the whole load,
  // while one that returns null only leaves its text empty.
  const Text texts[] = {
      {"getPluginName", &texts_.name},       {"getPluginDescription", &texts_.description},
      {"getAuthor", &texts_.author},         {"getHelpFile", &texts_.helpFile},
      {"getPluginVersion", &texts_.version}, {"getGUIScript", &texts_.guiScript}};
  for (const Text& text : texts) {
    auto function = reinterpret_cast<TextFunction>(findSymbol(library_, text.function));
    if (function == nullptr) {
      error = path + " is not an Ardanis KT plug-in: it lacks " + text.function;
      return false;
    }
    const char* value = function();
    *text.target = value != nullptr ? value : "";
  }
  create_ = reinterpret_cast<void (*)()>(findSymbol(library_, "createPlugin"));
  if (create_ == nullptr) {
    error = path + " is not an Ardanis KT plug-in: it lacks createPlugin";
    return false;
  }
  return true;
}

bool LoadedPlugin::start(std::string& error) {
  plugin_ = varnelCreatePluginObject(create_);
  if (plugin_ == nullptr) {
    error = "the plug-in could not be created";
    return false;
  }
  // When this fails, plugin_ stays set, so the destructor still deletes the object.
  if (varnelInitPluginObject(plugin_) == 0) {
    error = "the plug-in could not be initialised";
    return false;
  }
  return true;
}

bool LoadedPlugin::execute() { return varnelExecutePluginObject(plugin_) != 0; }

// The plug-ins folder of an install, from the folder of the command; the
// build names it where the install puts it.
#ifndef VARNEL_PLUGINS_DIR_FROM_BIN
#define VARNEL_PLUGINS_DIR_FROM_BIN "../lib/varnel/plugins"
#endif

std::filesystem::path commandFolder() { return ownPath().parent_path(); }

// A library beside the command wins over an installed one. The fallback path is returned without a
// check that it exists, so a missing plug-in shows up only when it is loaded.
std::string defaultPluginPath() {
  std::error_code ignored;
  const std::filesystem::path dir = commandFolder();
  const std::filesystem::path beside = dir / kPluginFileName;
  if (std::filesystem::exists(beside, ignored)) return beside.string();
#ifdef _WIN32
  // Where the host keeps its plug-ins.
  return (dir / "plugins" / kPluginFileName).string();
#else
  // With the default folder, a command in /usr/bin gives /usr/lib/varnel/plugins/libVarnel.so.
  return (dir / VARNEL_PLUGINS_DIR_FROM_BIN / kPluginFileName).lexically_normal().string();
#endif
}

}  // namespace varnel_cli

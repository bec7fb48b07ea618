#include "host/cli/plugin_loader.h"

#include <dlfcn.h>

#include <filesystem>

#include "plugin/plugin_interface.h"

namespace varnel_cli {

namespace {
using TextFunction = const char* (*)();
}

LoadedPlugin::~LoadedPlugin() {
  delete plugin_;  // through the interface's virtual destructor, as the host does
  if (library_ != nullptr) dlclose(library_);
}

bool LoadedPlugin::load(const std::string& path, std::string& error) {
  library_ = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (library_ == nullptr) {
    const char* reason = dlerror();
    error = "cannot load the plug-in " + path + ": " + (reason != nullptr ? reason : "unknown");
    return false;
  }
  struct Text {
    const char* function;
    std::string* target;
  };
  const Text texts[] = {
      {"getPluginName", &texts_.name},       {"getPluginDescription", &texts_.description},
      {"getAuthor", &texts_.author},         {"getHelpFile", &texts_.helpFile},
      {"getPluginVersion", &texts_.version}, {"getGUIScript", &texts_.guiScript}};
  for (const Text& text : texts) {
    auto function = reinterpret_cast<TextFunction>(dlsym(library_, text.function));
    if (function == nullptr) {
      error = path + " is not an Ardanis KT plug-in: it lacks " + text.function;
      return false;
    }
    const char* value = function();
    *text.target = value != nullptr ? value : "";
  }
  create_ = reinterpret_cast<ARKTPluginInterface* (*)()>(dlsym(library_, "createPlugin"));
  if (create_ == nullptr) {
    error = path + " is not an Ardanis KT plug-in: it lacks createPlugin";
    return false;
  }
  return true;
}

bool LoadedPlugin::start(std::string& error) {
  plugin_ = create_();
  if (plugin_ == nullptr) {
    error = "the plug-in could not be created";
    return false;
  }
  if (!plugin_->initPlugin()) {
    error = "the plug-in could not be initialised";
    return false;
  }
  return true;
}

bool LoadedPlugin::execute() { return plugin_->execute(); }

// The plug-ins folder of an install, from the folder of the command; the
// build names it where the install puts it.
#ifndef VARNEL_PLUGINS_DIR_FROM_BIN
#define VARNEL_PLUGINS_DIR_FROM_BIN "../lib/varnel/plugins"
#endif

std::string defaultPluginPath() {
  std::error_code ignored;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ignored);
  const std::filesystem::path dir = self.parent_path();
  const std::filesystem::path beside = dir / "libVarnel.so";
  if (std::filesystem::exists(beside, ignored)) return beside.string();
  return (dir / VARNEL_PLUGINS_DIR_FROM_BIN / "libVarnel.so").lexically_normal().string();
}

}  // namespace varnel_cli

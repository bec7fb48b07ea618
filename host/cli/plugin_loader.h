#pragma once
#include <filesystem>
#include <string>

namespace varnel_cli {

// The plug-in library as the host sees it: its descriptive texts and the
// object createPlugin makes.
struct PluginTexts {
  std::string name, description, author, helpFile, version, guiScript;
};

class LoadedPlugin {
 public:
  LoadedPlugin() = default;
  ~LoadedPlugin();
  LoadedPlugin(const LoadedPlugin&) = delete;
  LoadedPlugin& operator=(const LoadedPlugin&) = delete;

  // Loads the library and reads its texts; false with a reason when it cannot.
  bool load(const std::string& path, std::string& error);
  const PluginTexts& texts() const { return texts_; }
  // Creates the plug-in object and initialises it.
  bool start(std::string& error);
  bool execute();

 private:
  void* library_ = nullptr;
  // Called only through plugin_calls.h, as the host calls them.
  void (*create_)() = nullptr;
  void* plugin_ = nullptr;
  PluginTexts texts_;
};

// Where the plug-in lies when neither --plugin nor VARNEL_PLUGIN names it:
// beside this command (a build), or in the plug-ins folder of an install.
std::string defaultPluginPath();

// The folder this command lies in; empty when it cannot be told.
std::filesystem::path commandFolder();

}  // namespace varnel_cli

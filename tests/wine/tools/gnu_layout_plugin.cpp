// The negative control: a plug-in with the interface as g++ lays it out by
// itself, two destructor entries first, so that execute and initPlugin sit in
// entries 2 and 3. ArdanisKT.exe calls the object as the Microsoft compiler
// does, so this plug-in must fail there: its initPlugin is never reached.
#include <cstdio>
#include <new>

class ARKTPluginInterface {
 public:
  virtual ~ARKTPluginInterface() = default;
  virtual bool execute() = 0;
  virtual bool initPlugin() = 0;
};

namespace {

void say(const char* what) {
  std::printf("%s\n", what);
  std::fflush(stdout);
}

class GnuLayoutPlugin final : public ARKTPluginInterface {
 public:
  ~GnuLayoutPlugin() override { say("destructor"); }
  bool execute() override {
    say("execute");
    return true;
  }
  bool initPlugin() override {
    say("initPlugin");
    return true;
  }
  // One object in static storage: a deleting destructor reached through the
  // wrong entry frees nothing, so each run ends the same way.
  static void* operator new(std::size_t, const std::nothrow_t&) noexcept;
  static void operator delete(void*) noexcept {}
};

alignas(GnuLayoutPlugin) unsigned char storage[sizeof(GnuLayoutPlugin)];
void* GnuLayoutPlugin::operator new(std::size_t, const std::nothrow_t&) noexcept { return storage; }

}  // namespace

extern "C" {
__declspec(dllexport) ARKTPluginInterface* createPlugin() {
  return new (std::nothrow) GnuLayoutPlugin();
}
__declspec(dllexport) const char* getPluginName() { return "g++ layout"; }
__declspec(dllexport) const char* getPluginDescription() { return "The negative control."; }
__declspec(dllexport) const char* getAuthor() { return "<i>The Varnel tests</i>"; }
__declspec(dllexport) const char* getHelpFile() { return ""; }
__declspec(dllexport) const char* getPluginVersion() { return "0"; }
__declspec(dllexport) const char* getGUIScript() { return ""; }
}

// A plug-in for the tests of varnel: each run asks the host's number input
// twice and logs the two answers, so a test sees which answers a run got.
#include <dlfcn.h>

#include <new>
#include <string>

#include "hostapi/host_callback_types.h"
#include "plugin/plugin_interface.h"

namespace {

template <class Function>
Function* hostFunction(const char* name) {
  // With RTLD_NOLOAD the library is found only if the process already holds it, so the plug-in
  // binds to the running host and never loads another.
  void* host = dlopen("libArdanisKT.so", RTLD_LAZY | RTLD_NOLOAD);
  if (host == nullptr) return nullptr;
  void* entry = dlsym(host, name);
  // Drops only the reference taken above; entry stays usable for as long as the host remains
  // loaded.
  dlclose(host);
  return reinterpret_cast<Function*>(entry);
}

// execute calls both pointers without a check, so it may run only after initPlugin has returned
// true.
class QuestionPlugin final : public ARKTPluginInterface {
 public:
  bool initPlugin() override {
    ask_ = hostFunction<varnel::callback_types::ktGetFloatInput>("ktGetFloatInput");
    log_ = hostFunction<varnel::callback_types::ktLogText>("ktLogText");
    return ask_ != nullptr && log_ != nullptr;
  }
  bool execute() override {
    const float first = ask_("first question", 0.0f, -1000.0f, 1000.0f);
    const float second = ask_("second question", 0.0f, -1000.0f, 1000.0f);
    // std::to_string gives six decimals: answers of 1.5 and -2 are logged as "answers: 1.500000
    // -2.000000".
    log_(("answers: " + std::to_string(first) + " " + std::to_string(second)).c_str());
    return true;
  }

 private:
  varnel::callback_types::ktGetFloatInput* ask_ = nullptr;
  varnel::callback_types::ktLogText* log_ = nullptr;
};

}  // namespace

extern "C" {
// Running out of memory yields null here, not an exception crossing the C interface.
VARNEL_API ARKTPluginInterface* createPlugin() { return new (std::nothrow) QuestionPlugin(); }
VARNEL_API const char* getPluginName() { return "Questions"; }
VARNEL_API const char* getPluginDescription() { return "Asks two questions."; }
VARNEL_API const char* getAuthor() { return "<i>The Varnel tests</i>"; }
VARNEL_API const char* getHelpFile() { return ""; }
VARNEL_API const char* getPluginVersion() { return "0"; }
VARNEL_API const char* getGUIScript() { return ""; }
}

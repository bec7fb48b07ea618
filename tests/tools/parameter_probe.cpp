// Runs the plug-in once in the host stand-in with the host parameters given
// as NAME=VALUE (an integer when the value is one, else text) and prints the
// name of every host parameter it reads, once each, in the order first read.
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "host/stand_in/ardanis_host.h"
#include "hostapi/host_callback_types.h"
#include "hostapi/host_callbacks.h"
#include "hostapi/module_lookup.h"
#include "plugin/giftiplugin.h"

namespace {

using varnel::HostEntry;
namespace types = varnel::callback_types;

// The recording functions below are handed out as plain function pointers and carry no object, so
// the names and the host's real entries are kept at namespace scope.
std::vector<std::string> namesRead;
types::ktGetIntParameter* hostIntParameter = nullptr;
types::ktGetStringParameter* hostStringParameter = nullptr;

// Adds a name only when it is not in the list yet, which keeps the order of first reads. A null
// name counts as the empty one.
void noteRead(const char* name) {
  const std::string text = name != nullptr ? name : "";
  for (const std::string& seen : namesRead) {
    if (seen == text) return;
  }
  namesRead.push_back(text);
}

// Has the signature of the host's entry because its address is given out in that entry's place.
// The host's answer is passed on unchanged.
int recordIntParameter(const char* name) {
  noteRead(name);
  return hostIntParameter(name);
}

void recordStringParameter(const char* name, char* buffer) {
  noteRead(name);
  hostStringParameter(name, buffer);
}

// The host stand-in's entries, but for the parameter reads, which are noted first.
class RecordingLookup final : public varnel::ModuleLookup {
 public:
  // Keeps a reference only, so the wrapped lookup must outlive this object.
  explicit RecordingLookup(varnel::ModuleLookup& host) : host_(host) {}
  void* findLoadedModule(const char* name) override { return host_.findLoadedModule(name); }
  HostEntry findEntry(void* module, const char* name) override {
    // The host is asked first: its real entry has to be stored before the recorder that forwards
    // to it is returned.
    const HostEntry entry = host_.findEntry(module, name);
    if (std::strcmp(name, "ktGetIntParameter") == 0) {
      hostIntParameter = reinterpret_cast<types::ktGetIntParameter*>(entry);
      return reinterpret_cast<HostEntry>(&recordIntParameter);
    }
    if (std::strcmp(name, "ktGetStringParameter") == 0) {
      hostStringParameter = reinterpret_cast<types::ktGetStringParameter*>(entry);
      return reinterpret_cast<HostEntry>(&recordStringParameter);
    }
    return entry;
  }

 private:
  varnel::ModuleLookup& host_;
};

}  // namespace

int main(int argc, char** argv) {
  ardanis::resetHost();
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const size_t equals = arg.find('=');
    // The first equals sign splits, so A=b=c sets A to b=c. An empty name is refused, an empty
    // value is not.
    if (equals == std::string::npos || equals == 0) {
      std::cerr << "usage: varnel_parameter_probe NAME=VALUE...\n";
      return 2;
    }
    const std::string name = arg.substr(0, equals);
    const std::string value = arg.substr(equals + 1);
    char* end = nullptr;
    const long number = std::strtol(value.c_str(), &end, 10);
    // The number must use up the whole value: 12 is set as an integer, 12x as text. An empty value
    // also leaves end at the zero byte, hence the separate test for it.
    if (!value.empty() && *end == '\0') {
      ardanis::setIntParameter(name, static_cast<int>(number));
    } else {
      ardanis::setStringParameter(name, value);
    }
  }
  // Wraps the lookup in force now, so it is built before it takes that lookup's place.
  RecordingLookup lookup(varnel::moduleLookup());
  varnel::setModuleLookup(&lookup);
  giftiplugin plugin;
  if (!plugin.initPlugin()) {
    std::cerr << "varnel_parameter_probe: the plug-in could not be initialised\n";
    return 2;
  }
  plugin.execute();
  // lookup is local to main, so the pointer to it is withdrawn before it goes out of scope.
  varnel::setModuleLookup(nullptr);
  for (const std::string& name : namesRead) std::cout << name << '\n';
  return 0;
}

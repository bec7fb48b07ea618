#include "host/stand_in/host_state.h"

#include "host/stand_in/ardanis_host_poi.h"
#include "host/stand_in/ardanis_host_smp.h"
#include "host/stand_in/ardanis_host_srf.h"
#include "host/stand_in/mtc_documents.h"

namespace ardanis {

HostState& hostState() {
  // Built on the first call and kept until the process ends, so its use does not depend on the
  // order in which other static objects are set up.
  static HostState state;
  return state;
}

void resetHost() {
  // Assigning a new value restores the defaults and drops listeners, queued answers and the
  // fallback as well. The object itself stays in place, so references to it remain valid. What is
  // kept outside it needs the separate calls that follow.
  hostState() = HostState();
  closeSurface();
  clearMaps();
  clearPatches();
  resetTimeCourses();
}

void setHostVersion(int major, int minor, int release) {
  HostState& s = hostState();
  s.version[0] = major;
  s.version[1] = minor;
  s.version[2] = release;
}

void clearParameters() {
  HostState& s = hostState();
  s.stringParameters.clear();
  s.intParameters.clear();
  s.floatParameters.clear();
}

void setStringParameter(const std::string& name, const std::string& value) {
  hostState().stringParameters[name] = value;
}
void setIntParameter(const std::string& name, int value) {
  hostState().intParameters[name] = value;
}
void setFloatParameter(const std::string& name, float value) {
  hostState().floatParameters[name] = value;
}

namespace {
// Uses find rather than operator[], so asking for an unknown name adds no entry. The result is
// then an empty string or zero. Each type has its own map, so an int parameter is not seen by
// floatParameter.
template <class Map>
typename Map::mapped_type lookup(const Map& map, const std::string& name) {
  auto it = map.find(name);
  return it != map.end() ? it->second : typename Map::mapped_type();
}
}  // namespace

std::string stringParameter(const std::string& name) {
  return lookup(hostState().stringParameters, name);
}
int intParameter(const std::string& name) { return lookup(hostState().intParameters, name); }
float floatParameter(const std::string& name) { return lookup(hostState().floatParameters, name); }

// This and the next function return the live lists, which grow with later calls and are emptied by
// clearLog and resetHost. Copy them to keep a snapshot.
const std::vector<std::string>& logLines() { return hostState().log; }
const std::vector<std::string>& messageBoxes() { return hostState().messages; }
// Empties the message boxes along with the log; the listeners stay set.
void clearLog() {
  hostState().log.clear();
  hostState().messages.clear();
}
// An empty function turns the listener off, since it is tested before each call.
void setLogListener(std::function<void(const std::string&)> listener) {
  hostState().logListener = std::move(listener);
}
void setMessageListener(std::function<void(const std::string&)> listener) {
  hostState().messageListener = std::move(listener);
}

// Answers are added at the back and taken from the front by ktGetOpenFileName, one for each
// request.
void queueFileAnswer(const std::string& path) { hostState().fileAnswers.push_back(path); }
size_t pendingFileAnswers() { return hostState().fileAnswers.size(); }
void clearFileAnswers() { hostState().fileAnswers.clear(); }
const std::vector<FileDialogRequest>& fileDialogRequests() { return hostState().fileRequests; }

void queueFloatAnswer(float value) { hostState().floatAnswers.push_back(value); }
void setFloatInputFallback(std::function<std::optional<float>(const std::string&)> fallback) {
  hostState().floatFallback = std::move(fallback);
}

}  // namespace ardanis

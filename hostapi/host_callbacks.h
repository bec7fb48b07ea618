#pragma once
#include <cstdint>
#include <string>

#include "hostapi/host_callback_list.h"
#include "hostapi/host_callback_types.h"
#include "hostapi/module_lookup.h"

namespace varnel {

enum class CallbackId : int {
#define VARNEL_ID(name) name,
  VARNEL_HOST_CALLBACKS(VARNEL_ID, VARNEL_ID, VARNEL_ID)
#undef VARNEL_ID
      Count
};

inline constexpr int kHostCallbackCount = static_cast<int>(CallbackId::Count);
static_assert(kHostCallbackCount == 150, "the host offers 150 call-backs");

// One entry point (or null) per call-back, in lookup order.
struct HostCallbackTable {
  HostEntry entries[kHostCallbackCount] = {};
};

HostCallbackTable& hostCallbackTable();
const char* hostCallbackName(CallbackId id);

// Finds the host module and looks up every call-back in it. True when the
// module and its version call-back were found.
bool bindHostCallbacks();

// Wrappers of the call-backs the plug-in calls. A missing entry is never
// called: the wrapper then answers as a host would that offers nothing
// (0, null, an empty text, a cancelled dialog or input).
void ktGetVersionOfArdanisKT(int* major, int* minor, int* release);
void ktLogText(const char* text);
void ktMessageBox(const char* text);
float ktGetFloatInput(const char* prompt, float initial, float minimum, float maximum);
int ktGetOpenFileName(const char* title, const char* initialPath, const char* filter, char* buffer);
void ktGetStringParameter(const char* name, char* buffer);
int ktGetIntParameter(const char* name);
void ktSetStringParameter(const char* name, const char* text);
int ktGetCurrentSRF(HostSRF* record);
int ktLinkMTCToCurrentSRF(const char* path, int flags);
float** ktGetMTCOfCurrentSRF(HostMTC* record);
int ktSetMTCParametersOfCurrentSRF(const HostMTC* record);
int ktCreateMTCForCurrentSRF(int nrOfVolumes);
int ktSaveMTCOfCurrentSRF(const char* path);
int ktGetSMPsOfCurrentSRF(HostSMPList* record);
float* ktGetSMPOfCurrentSRF(int index, HostSMP* record);
int ktSetSMPParametersOfCurrentSRF(int index, const HostSMP* record);
int ktCreateSMPForCurrentSRF();
int ktLoadSMPsToCurrentSRF(const char* path);
int ktLoadPOIs(const char* path);
int ktGetPOIs(HostPOIList* record);
int* ktGetPOI(int index, HostPOI* record);

inline void ktLogText(const std::string& text) { ktLogText(text.c_str()); }
inline void ktMessageBox(const std::string& text) { ktMessageBox(text.c_str()); }

// The host's own parameter lists of the call-backs the plug-in never calls are
// not known here. Their wrappers take whatever arguments the caller passes,
// call the entry with exactly those, and hand back the raw register-sized
// result; a missing entry gives 0.
template <class... Args>
std::intptr_t callGenericHostEntry(CallbackId id, Args... args) {
  HostEntry entry = hostCallbackTable().entries[static_cast<int>(id)];
  if (entry == nullptr) return 0;
  return reinterpret_cast<std::intptr_t (*)(Args...)>(entry)(args...);
}

#define VARNEL_NO_WRAPPER(name)
#define VARNEL_GENERIC_WRAPPER(name)                        \
  template <class... Args>                                  \
  std::intptr_t name(Args... args) {                        \
    return callGenericHostEntry(CallbackId::name, args...); \
  }
VARNEL_HOST_CALLBACKS(VARNEL_NO_WRAPPER, VARNEL_GENERIC_WRAPPER, VARNEL_NO_WRAPPER)
#undef VARNEL_GENERIC_WRAPPER
#undef VARNEL_NO_WRAPPER

}  // namespace varnel

/*
 * Lets the plug-in call the host through functions found by name at run time. bindHostCallbacks
 * looks each name up in the loaded host module and stores the addresses in one table, indexed by
 * CallbackId. The wrappers below then fetch their entry, cast it to its type from callback_types
 * and call it. Where an entry is null they return a neutral answer that reads as failure or
 * cancel, so callers need no test of their own for a call-back the host lacks.
 */
#include "hostapi/host_callbacks.h"

namespace varnel {
namespace {

// Static storage starts out zeroed, so before binding the wrappers find null entries and give
// their neutral answers.
HostCallbackTable table;

// The names are used both for the lookup and as the index of the table, so their order has to
// match CallbackId.
const char* const kNames[kHostCallbackCount] = {
#define VARNEL_NAME(name) #name,
    VARNEL_HOST_CALLBACKS(VARNEL_NAME, VARNEL_NAME, VARNEL_NAME)
#undef VARNEL_NAME
};

// The cast checks nothing: each wrapper must pair an id with the signature of that same call-back,
// or the call is undefined.
template <class Sig>
Sig* entryOf(CallbackId id) {
  return reinterpret_cast<Sig*>(table.entries[static_cast<int>(id)]);
}

// Calls the entry when the host offers it, else answers with `neutral`.
template <class Sig, class R, class... Args>
R callOr(CallbackId id, R neutral, Args... args) {
  // R is deduced from the neutral value as well as named as the result, so that value must have
  // the call-back's own return type.
  Sig* f = entryOf<Sig>(id);
  return f != nullptr ? f(args...) : neutral;
}

// The form for call-backs without a result. The caller cannot learn that nothing was called, so
// wrappers with output parameters set them beforehand.
template <class Sig, class... Args>
void callIfBound(CallbackId id, Args... args) {
  if (Sig* f = entryOf<Sig>(id)) f(args...);
}

}  // namespace

HostCallbackTable& hostCallbackTable() { return table; }

const char* hostCallbackName(CallbackId id) { return kNames[static_cast<int>(id)]; }

// The first name, the version query, decides whether binding succeeds. Without the module the
// table is not touched; without the version entry only entry 0 is written, as null.
bool bindHostCallbacks() {
  ModuleLookup& lookup = moduleLookup();
  void* module = lookup.findLoadedModule(kHostModuleName);
  if (module == nullptr) return false;
  HostEntry version = lookup.findEntry(module, kNames[0]);
  table.entries[0] = version;
  if (version == nullptr) return false;
  // The remaining entries may be missing: a failed lookup is stored as it is and does not make
  // binding fail.
  for (int i = 1; i < kHostCallbackCount; ++i)
    table.entries[i] = lookup.findEntry(module, kNames[i]);
  return true;
}

// The wrappers bear the same names as the signature types, so the type has to be reached through
// its namespace.
#define VARNEL_SIG(name) callback_types::name

// The three numbers are zeroed first, so a host without this call reports version 0.0.0.
void ktGetVersionOfArdanisKT(int* major, int* minor, int* release) {
  *major = *minor = *release = 0;
  callIfBound<VARNEL_SIG(ktGetVersionOfArdanisKT)>(CallbackId::ktGetVersionOfArdanisKT, major,
                                                   minor, release);
}
void ktLogText(const char* text) {
  callIfBound<VARNEL_SIG(ktLogText)>(CallbackId::ktLogText, text);
}
void ktMessageBox(const char* text) {
  callIfBound<VARNEL_SIG(ktMessageBox)>(CallbackId::ktMessageBox, text);
}
// Answers minimum - 1 as a cancelled dialog does: with a minimum of 0 the caller gets -1.
float ktGetFloatInput(const char* prompt, float initial, float minimum, float maximum) {
  return callOr<VARNEL_SIG(ktGetFloatInput)>(CallbackId::ktGetFloatInput, minimum - 1.0f, prompt,
                                             initial, minimum, maximum);
}
// The neutral 0 is below the 1 that means a file was chosen, so callers treat it as a cancelled
// dialog.
int ktGetOpenFileName(const char* title, const char* initialPath, const char* filter,
                      char* buffer) {
  return callOr<VARNEL_SIG(ktGetOpenFileName)>(CallbackId::ktGetOpenFileName, 0, title, initialPath,
                                               filter, buffer);
}
// Ends the text at once, so the caller reads an empty one if nothing is called. The buffer needs
// room for at least that one character.
void ktGetStringParameter(const char* name, char* buffer) {
  buffer[0] = '\0';
  callIfBound<VARNEL_SIG(ktGetStringParameter)>(CallbackId::ktGetStringParameter, name, buffer);
}
int ktGetIntParameter(const char* name) {
  return callOr<VARNEL_SIG(ktGetIntParameter)>(CallbackId::ktGetIntParameter, 0, name);
}
void ktSetStringParameter(const char* name, const char* text) {
  callIfBound<VARNEL_SIG(ktSetStringParameter)>(CallbackId::ktSetStringParameter, name, text);
}
int ktGetCurrentSRF(HostSRF* record) {
  return callOr<VARNEL_SIG(ktGetCurrentSRF)>(CallbackId::ktGetCurrentSRF, 0, record);
}
int ktLinkMTCToCurrentSRF(const char* path, int flags) {
  return callOr<VARNEL_SIG(ktLinkMTCToCurrentSRF)>(CallbackId::ktLinkMTCToCurrentSRF, 0, path,
                                                   flags);
}
float** ktGetMTCOfCurrentSRF(HostMTC* record) {
  // A bare nullptr would be deduced as std::nullptr_t, which cannot carry the table, hence the
  // typed null.
  return callOr<VARNEL_SIG(ktGetMTCOfCurrentSRF)>(CallbackId::ktGetMTCOfCurrentSRF,
                                                  static_cast<float**>(nullptr), record);
}
int ktSetMTCParametersOfCurrentSRF(const HostMTC* record) {
  return callOr<VARNEL_SIG(ktSetMTCParametersOfCurrentSRF)>(
      CallbackId::ktSetMTCParametersOfCurrentSRF, 0, record);
}
int ktCreateMTCForCurrentSRF(int nrOfVolumes) {
  return callOr<VARNEL_SIG(ktCreateMTCForCurrentSRF)>(CallbackId::ktCreateMTCForCurrentSRF, 0,
                                                      nrOfVolumes);
}
int ktSaveMTCOfCurrentSRF(const char* path) {
  return callOr<VARNEL_SIG(ktSaveMTCOfCurrentSRF)>(CallbackId::ktSaveMTCOfCurrentSRF, 0, path);
}
int ktGetSMPsOfCurrentSRF(HostSMPList* record) {
  return callOr<VARNEL_SIG(ktGetSMPsOfCurrentSRF)>(CallbackId::ktGetSMPsOfCurrentSRF, 0, record);
}
float* ktGetSMPOfCurrentSRF(int index, HostSMP* record) {
  return callOr<VARNEL_SIG(ktGetSMPOfCurrentSRF)>(CallbackId::ktGetSMPOfCurrentSRF,
                                                  static_cast<float*>(nullptr), index, record);
}
int ktSetSMPParametersOfCurrentSRF(int index, const HostSMP* record) {
  return callOr<VARNEL_SIG(ktSetSMPParametersOfCurrentSRF)>(
      CallbackId::ktSetSMPParametersOfCurrentSRF, 0, index, record);
}
int ktCreateSMPForCurrentSRF() {
  return callOr<VARNEL_SIG(ktCreateSMPForCurrentSRF)>(CallbackId::ktCreateSMPForCurrentSRF, 0);
}
// The neutral 0 equals the host's own answer for a failed load, so the two cases look alike to the
// caller.
int ktLoadSMPsToCurrentSRF(const char* path) {
  return callOr<VARNEL_SIG(ktLoadSMPsToCurrentSRF)>(CallbackId::ktLoadSMPsToCurrentSRF, 0, path);
}
int ktLoadPOIs(const char* path) {
  return callOr<VARNEL_SIG(ktLoadPOIs)>(CallbackId::ktLoadPOIs, 0, path);
}
int ktGetPOIs(HostPOIList* record) {
  return callOr<VARNEL_SIG(ktGetPOIs)>(CallbackId::ktGetPOIs, 0, record);
}
// Null means either no such patch or no such call-back, so the result must be tested before the
// list is read.
int* ktGetPOI(int index, HostPOI* record) {
  return callOr<VARNEL_SIG(ktGetPOI)>(CallbackId::ktGetPOI, static_cast<int*>(nullptr), index,
                                      record);
}

#undef VARNEL_SIG

}  // namespace varnel

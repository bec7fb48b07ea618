// The host's call-backs, exported by name as the plug-in looks them up.
#include "host/stand_in/host_exports.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>

#include "host/stand_in/host_state.h"
#include "hostapi/output_folder_parameter.h"

using ardanis::hostState;
using namespace varnel;

namespace {

// The buffer needs room for maxLength + 1 characters, as the NUL may land at index maxLength.
void copyOut(const std::string& text, size_t maxLength, char* buffer) {
  const size_t n = std::min(text.size(), maxLength);
  std::memcpy(buffer, text.data(), n);
  buffer[n] = '\0';
}

void emit(std::vector<std::string>& store, const std::function<void(const std::string&)>& listener,
          const char* text) {
  store.emplace_back(text != nullptr ? text : "");
  // The listener is handed the stored copy, so it sees an empty string for a null text. The
  // reference holds only until the store grows or is cleared.
  if (listener) listener(store.back());
}

}  // namespace

extern "C" {

// A host built without its version call-back, which the plug-in must refuse.
#ifndef ARDANIS_HOST_WITHOUT_VERSION
ARDANIS_HOST_API void ktGetVersionOfArdanisKT(int* major, int* minor, int* release) {
  *major = hostState().version[0];
  *minor = hostState().version[1];
  *release = hostState().version[2];
}
#endif

ARDANIS_HOST_API void ktLogText(const char* text) {
  emit(hostState().log, hostState().logListener, text);
}

ARDANIS_HOST_API void ktMessageBox(const char* text) {
  emit(hostState().messages, hostState().messageListener, text);
}

// Queued answers go first, then the fallback. A cancelled input is told by a value below the
// permitted range: with a minimum of 0 the caller gets -1.
ARDANIS_HOST_API float ktGetFloatInput(const char* prompt, float, float minimum, float) {
  auto& s = hostState();
  if (!s.floatAnswers.empty()) {
    const float value = s.floatAnswers.front();
    s.floatAnswers.pop_front();
    return value;
  }
  if (s.floatFallback) {
    if (std::optional<float> value = s.floatFallback(prompt != nullptr ? prompt : ""))
      return *value;
  }
  return minimum - 1.0f;
}

ARDANIS_HOST_API int ktGetOpenFileName(const char* title, const char*, const char* filter,
                                       char* buffer) {
  auto& s = hostState();
  // Noted before any answer is looked at, so cancelled dialogs are listed too.
  s.fileRequests.push_back({title != nullptr ? title : "", filter != nullptr ? filter : ""});
  if (s.fileAnswers.empty()) return 0;
  const std::string path = s.fileAnswers.front();
  // The answer is used up even if it proves too long: one of 256 characters returns 0 and leaves
  // the buffer untouched, one of 255 is copied.
  s.fileAnswers.pop_front();
  // A path the dialog could not hand out counts as no choice.
  if (path.size() > ardanis::kMaxDialogPath) return 0;
  copyOut(path, ardanis::kMaxDialogPath, buffer);
  return 1;
}

ARDANIS_HOST_API void ktGetStringParameter(const char* name, char* buffer) {
  // The output folder has a larger buffer than other parameters, so its limit comes from its own
  // capacity, less one for the NUL.
  const bool folder = name != nullptr && std::strcmp(name, kOutputFolderParameter) == 0;
  copyOut(ardanis::stringParameter(name),
          folder ? kOutputFolderCapacity - 1 : ardanis::kMaxStringParameter, buffer);
}

ARDANIS_HOST_API int ktGetIntParameter(const char* name) { return ardanis::intParameter(name); }

ARDANIS_HOST_API void ktSetStringParameter(const char* name, const char* text) {
  ardanis::setStringParameter(name, text != nullptr ? text : "");
}

// Call-backs no command uses answer neutrally.
#define ARDANIS_TYPED_DONE(name)
// The list hands typed names to the first macro, which expands to nothing because those are
// defined by hand; the other two groups get this stub. Its result is as wide as a pointer, so 0
// also reads as null.
#define ARDANIS_NEUTRAL(name) \
  ARDANIS_HOST_API std::intptr_t name() { return 0; }
VARNEL_HOST_CALLBACKS(ARDANIS_TYPED_DONE, ARDANIS_NEUTRAL, ARDANIS_NEUTRAL)
#undef ARDANIS_NEUTRAL
#undef ARDANIS_TYPED_DONE

}  // extern "C"

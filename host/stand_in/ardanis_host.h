#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#ifdef _WIN32
// The real host exports its call-backs from its executable; so does this one there.
#define ARDANIS_HOST_API __declspec(dllexport)
#else
#define ARDANIS_HOST_API __attribute__((visibility("default")))
#endif

// The stand-in for the host application: it exports the host's call-backs
// and keeps what a host keeps. This API sets that state up and reads it back.
namespace ardanis {

// The longest path the host's file dialog hands out, and the longest text
// handed out for a string parameter (the plug-in's buffers hold one more;
// the output folder's buffer is larger, and its parameter longer).
inline constexpr size_t kMaxDialogPath = 255;
inline constexpr size_t kMaxStringParameter = 111;

// Back to a fresh host: version 2.2.0 and nothing else.
ARDANIS_HOST_API void resetHost();

ARDANIS_HOST_API void setHostVersion(int major, int minor, int release);

ARDANIS_HOST_API void clearParameters();
ARDANIS_HOST_API void setStringParameter(const std::string& name, const std::string& value);
ARDANIS_HOST_API void setIntParameter(const std::string& name, int value);
ARDANIS_HOST_API void setFloatParameter(const std::string& name, float value);
ARDANIS_HOST_API std::string stringParameter(const std::string& name);
ARDANIS_HOST_API int intParameter(const std::string& name);
ARDANIS_HOST_API float floatParameter(const std::string& name);

ARDANIS_HOST_API const std::vector<std::string>& logLines();
ARDANIS_HOST_API const std::vector<std::string>& messageBoxes();
ARDANIS_HOST_API void clearLog();
// Called for each log text and each message box as it arrives.
ARDANIS_HOST_API void setLogListener(std::function<void(const std::string&)> listener);
ARDANIS_HOST_API void setMessageListener(std::function<void(const std::string&)> listener);

// Answers of the file dialog, taken in order; with none left it is cancelled.
ARDANIS_HOST_API void queueFileAnswer(const std::string& path);
ARDANIS_HOST_API size_t pendingFileAnswers();
ARDANIS_HOST_API void clearFileAnswers();
struct FileDialogRequest {
  std::string title;
  std::string filter;
};
ARDANIS_HOST_API const std::vector<FileDialogRequest>& fileDialogRequests();

// Answers of the number input, taken in order; with none left the fallback
// is asked, and without one (or when it gives nothing) the input is cancelled.
ARDANIS_HOST_API void queueFloatAnswer(float value);
ARDANIS_HOST_API void setFloatInputFallback(
    std::function<std::optional<float>(const std::string& prompt)> fallback);

}  // namespace ardanis

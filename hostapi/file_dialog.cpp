#include "hostapi/file_dialog.h"

#include <vector>

#include "core/failure_texts.h"
#include "core/text_format.h"
#include "hostapi/host_callbacks.h"

namespace varnel {

std::optional<std::string> askForFile(const char* title, const char* filter, size_t bufferSize) {
  if (bufferSize == 0) return std::nullopt;
  std::vector<char> buffer(bufferSize, '\0');
  if (ktGetOpenFileName(title, "", filter, buffer.data()) < 1) return std::nullopt;
  // The host is given no length: never read past the buffer, whatever it wrote.
  return boundedText(buffer.data(), bufferSize);
}

std::optional<std::string> askForFileOrTell(const FileDialogTexts& dialog, size_t bufferSize) {
  std::optional<std::string> path = askForFile(dialog.title, dialog.filter, bufferSize);
  if (!path) ktMessageBox(formatText(failureFormat(Failure::NoFileSelected), dialog.selected));
  return path;
}

}  // namespace varnel

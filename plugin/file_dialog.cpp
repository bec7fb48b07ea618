#include "plugin/file_dialog.h"

#include <cstring>
#include <vector>

#include "plugin/host_callbacks.h"

namespace varnel {

std::optional<std::string> askForFile(const char* title, const char* filter, size_t bufferSize) {
  if (bufferSize == 0) return std::nullopt;
  std::vector<char> buffer(bufferSize, '\0');
  if (ktGetOpenFileName(title, "", filter, buffer.data()) < 1) return std::nullopt;
  // The host is given no length: never read past the buffer, whatever it wrote.
  return std::string(buffer.data(), strnlen(buffer.data(), bufferSize));
}

}  // namespace varnel

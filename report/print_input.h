#pragma once
#include <optional>
#include <string>

namespace varnel {

// What the print operation of one host format asks the user for.
struct PrintInput {
  const char* dialogTitle;
  const char* filter;
  const char* noFileMessage;
};

// The file to report ("none" for the host's current object), or nothing when
// the user chose no file; the user has then been told.
std::optional<std::string> choosePrintInput(const PrintInput& input, bool fromFile);

}  // namespace varnel

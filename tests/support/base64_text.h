#pragma once
#include <string>

#include "core/base64_groups.h"

namespace varnel {

// The Base64 of some bytes, padded, as one line.
inline std::string base64Text(const std::string& bytes) {
  Base64Groups groups;
  std::string text(Base64Groups::digitsFor(bytes.size()), '\0');
  char* end =
      groups.put(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), text.data());
  end = groups.finish(end);
  text.resize(static_cast<size_t>(end - text.data()));
  return text;
}

}  // namespace varnel

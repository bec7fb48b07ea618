#pragma once
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace varnel {

// The whole file as it is on disk; empty when it cannot be read.
inline std::string fileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

inline std::vector<char> fileBytes(const std::string& path) {
  const std::string text = fileText(path);
  return std::vector<char>(text.begin(), text.end());
}

}  // namespace varnel

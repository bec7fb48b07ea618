#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace varnel {

// One attribute value of a GIFTI file to be read as another text: the bytes
// between its quotes, and the (escaped) text that stands there instead.
struct AttributeReplacement {
  uint64_t offset = 0;
  uint64_t length = 0;
  std::string text;
};

// The DataArray attributes gifticlib would read otherwise than the other
// GIFTI readers do: the encoding and endian names of gifticlib 1.08 and
// earlier, which it no longer knows, and relative external file names, which
// it opens relative to the current folder instead of the file's own.
struct AttributeFixes {
  std::vector<AttributeReplacement> replacements;  // in file order
  // The arrays whose external file name is replaced: index and name as written.
  std::vector<std::pair<int, std::string>> externalNames;
};

// Finds the fixes in one pass over the file; a file without any of those
// names or values is only searched for them, not parsed. False, with
// `problem`, when the file cannot be parsed.
bool findAttributeFixes(const std::string& path, AttributeFixes& fixes, std::string& problem);

// Writes the file with every replacement made to `copy`, a new file.
bool writeFixedCopy(const std::string& path, const AttributeFixes& fixes, const std::string& copy);

// An external file name as GIFTI readers take it: relative to the folder of
// the GIFTI file. The result is absolute.
std::string resolveExternalFileName(const std::string& giftiPath, const std::string& name);

}  // namespace varnel

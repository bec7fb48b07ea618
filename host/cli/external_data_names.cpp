#include "host/cli/external_data_names.h"

#include <expat.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <memory>
#include <type_traits>

namespace varnel_cli {
namespace {

void XMLCALL startElement(void* names, const XML_Char* element, const XML_Char** attributes) {
  if (std::strcmp(element, "DataArray") != 0) return;
  auto& found = *static_cast<std::vector<std::string>*>(names);
  for (const XML_Char** a = attributes; a[0] != nullptr; a += 2) {
    if (std::strcmp(a[0], "ExternalFileName") != 0 || a[1][0] == '\0') continue;
    if (std::find(found.begin(), found.end(), a[1]) == found.end()) found.emplace_back(a[1]);
  }
}

struct ParserDeleter {
  void operator()(XML_Parser parser) const { XML_ParserFree(parser); }
};

// Whether the file may give an array an external data file: an attribute
// ExternalFileName with a value that is not empty. Names cannot be escaped in
// XML, so a scan for it is safe, and far quicker than parsing the numbers of
// a large ASCII file (gifticlib writes the attribute empty into every array).
// A file in an encoding with zero bytes (UTF-16) is left to the parser.
bool mayNameExternalData(std::ifstream& in) {
  static const std::string kName = "ExternalFileName";
  std::string window;
  std::vector<char> chunk(1 << 16);
  bool more = true;
  while (more) {
    in.read(chunk.data(), static_cast<std::streamsize>(chunk.size()));
    const auto got = static_cast<size_t>(in.gcount());
    more = got > 0;
    if (std::memchr(chunk.data(), '\0', got) != nullptr) return true;
    window.append(chunk.data(), got);
    size_t keep = window.size() > kName.size() ? window.size() - kName.size() : 0;
    for (size_t at = window.find(kName); at != std::string::npos; at = window.find(kName, at + 1)) {
      size_t q = at + kName.size();
      auto skipBlanks = [&] {
        while (q < window.size() && std::strchr(" \t\r\n", window[q]) != nullptr) ++q;
      };
      skipBlanks();
      if (q < window.size() && window[q] == '=') {
        ++q;
        skipBlanks();
      }
      if (q + 1 >= window.size()) {
        if (!more) return true;
        keep = std::min(keep, at);  // undecided until more of the file is read
        break;
      }
      const char quote = window[q];
      if ((quote == '"' || quote == '\'') && window[q + 1] == quote) continue;
      return true;
    }
    window.erase(0, keep);
  }
  return false;
}

}  // namespace

std::vector<std::string> externalDataNames(const std::string& giftiPath) {
  std::vector<std::string> names;
  std::ifstream in(giftiPath, std::ios::binary);
  if (!in || !mayNameExternalData(in)) return names;
  in.clear();
  in.seekg(0);
  std::unique_ptr<std::remove_pointer_t<XML_Parser>, ParserDeleter> parser(
      XML_ParserCreate(nullptr));
  if (!in || !parser) return names;
  XML_SetUserData(parser.get(), &names);
  XML_SetStartElementHandler(parser.get(), startElement);
  std::vector<char> chunk(1 << 16);
  while (in) {
    in.read(chunk.data(), static_cast<std::streamsize>(chunk.size()));
    const std::streamsize got = in.gcount();
    if (XML_Parse(parser.get(), chunk.data(), static_cast<int>(got), got == 0) ==
        XML_STATUS_ERROR) {
      break;
    }
    if (got == 0) break;
  }
  return names;
}

}  // namespace varnel_cli

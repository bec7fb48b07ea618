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

}  // namespace

std::vector<std::string> externalDataNames(const std::string& giftiPath) {
  std::vector<std::string> names;
  std::ifstream in(giftiPath, std::ios::binary);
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

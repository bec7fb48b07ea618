#include "host/cli/host_output.h"

#include <iostream>

#include "host/stand_in/ardanis_host.h"

namespace varnel_cli {
namespace {

std::string lastText;

// "MTC file not saved:\nPATH" reads as one line with a blank for each line end.
std::string oneLine(const std::string& text) {
  std::string line;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string part = text.substr(start, end - start);
    const size_t first = part.find_first_not_of(" \t\r");
    if (first != std::string::npos) {
      part = part.substr(first, part.find_last_not_of(" \t\r") - first + 1);
      if (!line.empty()) line += ' ';
      line += part;
    }
    start = end + 1;
  }
  return line;
}

}  // namespace

void showHostOutput(bool quiet) {
  ardanis::setLogListener([quiet](const std::string& text) {
    lastText = text;
    if (!quiet) std::cout << text << std::endl;
  });
  ardanis::setMessageListener([](const std::string& text) {
    lastText = text;
    std::cerr << "varnel: message: " << text << std::endl;
  });
}

std::string takeLastHostText() {
  std::string line = oneLine(lastText);
  lastText.clear();
  // The host keeps its log too; a batch would pile it up.
  ardanis::clearLog();
  return line;
}

}  // namespace varnel_cli

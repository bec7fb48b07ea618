#pragma once
#include <string>
#include <vector>

#include "host/cli/cli_options.h"

namespace varnel_cli {

// The options `varnel` takes from these words, given after its own name.
inline Options parse(std::vector<std::string> words) {
  words.insert(words.begin(), "varnel");
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  return parseCommandLine(static_cast<int>(argv.size()), argv.data());
}

}  // namespace varnel_cli

#pragma once
#include <string>
#include <utility>
#include <vector>

#include "host/cli/cli_options.h"

namespace varnel_cli {

// The host parameters of one run, as the host's GUI script would set them
// for what the command line asks: an integer or a text each, in the order set.
struct HostParameter {
  std::string name;
  bool isText = false;
  int number = 0;
  std::string text;
};
using HostParameters = std::vector<HostParameter>;

// What one input of a command runs with, besides the options.
struct RunFacts {
  int fileTypeId = 0;
  bool colorsFile = false;   // an import's --colors file, its own or its row's
  std::string outputFolder;  // as the plug-in is handed it; empty: beside the input
};

// The parameters of a print, export or import run of one input (or of the
// host's current object with --current).
HostParameters runParameters(const Options& options, const RunFacts& facts);

// exec's NAME=VALUE words: an integer where the value is one, else text.
HostParameters execParameters(const Options& options);

// Clears the host's parameters and sets these.
void setHostParameters(const HostParameters& parameters);

}  // namespace varnel_cli

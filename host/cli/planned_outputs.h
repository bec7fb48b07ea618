#pragma once
#include <string>
#include <vector>

#include "host/cli/cli_options.h"

namespace varnel_cli {

// The files one run of the plug-in writes for an input, named after the path
// it is handed, known before it runs from the input's kind: for a GIFTI file
// to import, from the intents of its arrays.
std::vector<std::string> plannedOutputs(const Options& options, int fileTypeId,
                                        const std::string& input, const std::string& handed);

// Why an output cannot be written under its name, in the user's words; empty
// when it can. A name longer than the file system takes is said as such.
std::string outputNameProblem(const std::string& output);

// Keeps the outputs of a command's inputs, so that none is written twice.
class OutputClaims {
 public:
  // Enters the outputs of `input`; empty when none is another input's or
  // another input's output, else the problem, naming both inputs.
  std::string claim(const std::string& input, const std::vector<std::string>& outputs);
  // Enters an input itself, which no output may replace.
  void input(const std::string& input);

 private:
  struct Claim {
    std::string key;    // the path, made absolute
    std::string input;  // whose it is
    bool isInput;
  };
  std::vector<Claim> claims_;
};

}  // namespace varnel_cli

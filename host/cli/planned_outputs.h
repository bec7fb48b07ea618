#pragma once
#include <string>
#include <vector>

#include "gifti/gifti_skim.h"
#include "host/cli/cli_options.h"

namespace varnel_cli {

// The skim of a GIFTI input, taken once in a command and kept for the
// questions planning asks of it; null when the structure cannot be read.
const varnel::GiftiSkim* giftiSkimOf(const std::string& input);

// Skims those of the inputs that are GIFTI files, up to `threads` at once,
// and keeps them for giftiSkimOf: a batch's planning waits for all of them.
void skimGiftiInputs(const std::vector<std::string>& inputs, size_t threads);

// The files one run of the plug-in writes for an input, named after it in
// the output folder (empty: beside it), known before it runs from the
// input's kind: for a GIFTI file to import, from the intents of its arrays.
std::vector<std::string> plannedOutputs(const Options& options, int fileTypeId,
                                        const std::string& input, const std::string& folder);

// Why an output cannot be written under its name, in the user's words; empty
// when it can. A name longer than the file system takes is said as such.
std::string outputNameProblem(const std::string& output);

// Keeps the outputs of a command's inputs, so that none is written twice.
class OutputClaims {
 public:
  // Enters the outputs of `input`; empty when none is an earlier input's
  // output too, else the problem, naming both inputs.
  std::string claim(const std::string& input, const std::vector<std::string>& outputs);

 private:
  struct Claim {
    std::string key;    // the path, made absolute
    std::string input;  // whose it is
  };
  std::vector<Claim> claims_;
};

}  // namespace varnel_cli

#pragma once
#include <string>
#include <vector>

#include "host/cli/run_questions.h"

namespace varnel_cli {

// What a failed run tells: its reason, and a line of varnel's own after it.
struct RunFailure {
  std::string reason;
  std::string hint;
};

// The failure of a run from its texts and the host's state after it: the
// reason the most specific text, the hint what the system said of a write
// that failed, else, for a FILE (empty for none) what the reason leaves out
// at the command line. Call it while the run's paths are still shown.
RunFailure failureOfRun(const std::vector<std::string>& texts, const std::string& file,
                        const RunQuestions* questions);

}  // namespace varnel_cli

#pragma once
#include <string>
#include <vector>

#include "core/failure_texts.h"

namespace varnel_cli {

using varnel::ReasonRank;

// The rank of one text of the plug-in, on one line (line ends as blanks):
// that of the failure text it is, or None.
ReasonRank reasonRank(const std::string& text);

// The reason of a failed run from its texts, in order: the first of the
// highest rank, or the last text when none is a failure text.
std::string mostSpecificReason(const std::vector<std::string>& texts);

// What the closing texts of the host would not tell at the command line.
struct HintFacts {
  bool hasSurface = false;               // the host had a current surface
  bool questionWithoutTerminal = false;  // a number was asked with no one to answer
  bool terminalWithheld = false;         // there was a terminal, but a worker cannot ask it
  std::vector<std::string> intents;      // of the GIFTI input, when it was one
  std::string file;                      // the input, as the user gave it
};

// Whether the hint for this reason tells the intents of the file.
bool hintNamesIntents(const std::string& reason);

// The line of varnel's own that follows the reason, or empty when none does.
std::string reasonHint(const std::string& reason, const HintFacts& facts);

}  // namespace varnel_cli

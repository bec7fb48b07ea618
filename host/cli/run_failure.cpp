/*
 * Turns the texts of a failed run into one reason and at most one hint. The reason comes from
 * mostSpecificReason(); the hint is the system's message about a failed write if there is one,
 * else what reasonHint() makes of the facts gathered here. Both rest on host parameters and state
 * the run left behind, so they must be read before another run replaces them.
 */
#include "host/cli/run_failure.h"

#include "core/varnel_parameters.h"
#include "gifti/gifti_read.h"
#include "host/cli/failure_reasons.h"
#include "host/cli/host_output.h"
#include "host/cli/planned_outputs.h"
#include "host/stand_in/ardanis_host.h"
#include "host/stand_in/ardanis_host_srf.h"

namespace varnel_cli {
namespace {

// What the system said of the write that failed, when the plug-in was asked.
std::string writeFailureHint() {
  // An empty reason means no write failure was reported, and the caller goes on to the other
  // hints.
  const std::string why = ardanis::stringParameter(varnel::kWriteFailureReasonParameter);
  if (why.empty()) return "";
  const std::string target = ardanis::stringParameter(varnel::kWriteFailureTargetParameter);
  return shownText(target) + " could not be written: " + why;
}

// The distinct intents of a GIFTI file's arrays, by name, in file order.
std::vector<std::string> intentNames(const std::string& path) {
  const varnel::GiftiSkim* skim = giftiSkimOf(path);
  return skim != nullptr ? skim->intents : std::vector<std::string>();
}

}  // namespace

RunFailure failureOfRun(const std::vector<std::string>& texts, const std::string& file,
                        const RunQuestions* questions) {
  RunFailure failure;
  failure.reason = mostSpecificReason(texts);
  failure.hint = writeFailureHint();
  if (!failure.hint.empty() || file.empty()) return failure;
  HintFacts facts;
  facts.hasSurface = ardanis::hasSurface();
  if (questions != nullptr) {
    facts.questionWithoutTerminal = questions->askedWithoutTerminal();
    facts.terminalWithheld = questions->terminalWithheld();
  }
  facts.file = file;
  // The file's intents are looked up only for a reason whose hint names them.
  if (hintNamesIntents(failure.reason)) facts.intents = intentNames(file);
  failure.hint = reasonHint(failure.reason, facts);
  return failure;
}

}  // namespace varnel_cli

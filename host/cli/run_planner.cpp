/*
 * Plans each input in order without running anything: first whether it is refused, then its kind,
 * folder and outputs, then whether those names can be used. Knowledge of the files comes through
 * the callbacks in PlanningFacts, and one OutputClaims spans the inputs to find outputs that
 * collide.
 */
#include "host/cli/run_planner.h"

#include <filesystem>

#include "host/cli/planned_outputs.h"

namespace varnel_cli {

std::vector<PlannedRun> planRuns(const std::vector<std::string>& inputs,
                                 const std::string& outputFolder, const PlanningFacts& facts) {
  std::vector<PlannedRun> runs(inputs.size());
  OutputClaims claims;
  for (size_t i = 0; i < inputs.size(); ++i) {
    const std::string& input = inputs[i];
    PlannedRun& run = runs[i];
    if (facts.rowProblem) run.refusal = facts.rowProblem(i);
    if (!run.refusal.empty()) continue;
    run.type = facts.kindOf(input, run.refusal);
    if (!run.refusal.empty()) {
      if (facts.rowName) run.refusal = facts.rowName(i) + ": " + run.refusal;
      continue;
    }
    run.writeFolder =
        outputFolder.empty() ? std::filesystem::path(input).parent_path().string() : outputFolder;
    run.outputs = facts.outputsOf(run.type, input);
    for (const std::string& output : run.outputs) {
      run.failure = facts.nameProblem(output);
      if (!run.failure.empty()) break;
    }
    // Outputs are claimed only once their names have passed, so an input that was refused or has a
    // bad name takes no output from a later one.
    if (run.failure.empty()) run.failure = claims.claim(input, run.outputs);
  }
  return runs;
}

}  // namespace varnel_cli

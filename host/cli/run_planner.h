#pragma once
#include <functional>
#include <string>
#include <vector>

namespace varnel_cli {

// What planning knows of one input before anything runs: its kind, where
// its outputs go and what they are called, and why it does not run (the
// host would not take it, an output name the file system cannot hold, or an
// output an earlier input of the command writes too).
struct PlannedRun {
  int type = 0;             // its FileTypeId
  std::string writeFolder;  // where its outputs go; empty when it is refused
  std::vector<std::string> outputs;
  std::string refusal;  // said as it is
  std::string failure;  // said as the input's failure
};

// What planning asks of the files, so that the plan itself decides nothing
// from the file system.
struct PlanningFacts {
  // The FileTypeId of an input; `problem` set when the host would not take it.
  std::function<int(const std::string& input, std::string& problem)> kindOf;
  // The files its run writes, named after it in the output folder.
  std::function<std::vector<std::string>(int type, const std::string& input)> outputsOf;
  // Why an output cannot be written under its name; empty when it can.
  std::function<std::string(const std::string& output)> nameProblem;
  // Of a manifest: why the row of input `index` cannot run, said with its
  // name, and its name, which goes before a refusal of its input. Unset
  // without a manifest.
  std::function<std::string(size_t index)> rowProblem;
  std::function<std::string(size_t index)> rowName;
};

// The plan of every input, in order. `outputFolder` is --output-dir, empty
// for beside each input.
std::vector<PlannedRun> planRuns(const std::vector<std::string>& inputs,
                                 const std::string& outputFolder, const PlanningFacts& facts);

}  // namespace varnel_cli

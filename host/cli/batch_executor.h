#pragma once
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "host/cli/batch_report.h"
#include "host/cli/run_planner.h"

namespace varnel_cli {

// Runs input `index` of a batch and says what became of it, without telling
// it; the progress line is the one to update, or one that shows nothing.
using RunInput = std::function<RunOutcome(size_t index, ProgressLine& progress)>;

// The two ways the inputs of a batch are carried out; either tells each run
// to the report in input order.

// One after another in this process.
class SequentialExecutor {
 public:
  void runAll(const std::vector<std::string>& inputs, const RunInput& run, BatchReport& report);
};

// Each input in a worker process of its own (parallel_batch.h), up to
// `workers` at once; what each run takes hold of (its outputs) is known from
// the plan, and `startWorker` runs first in each new worker.
class ForkedExecutor {
 public:
  ForkedExecutor(size_t workers, const std::vector<PlannedRun>& plan,
                 std::function<void()> startWorker)
      : workers_(workers), plan_(plan), startWorker_(std::move(startWorker)) {}
  void runAll(const std::vector<std::string>& inputs, const RunInput& run, BatchReport& report);

 private:
  size_t workers_;
  const std::vector<PlannedRun>& plan_;
  std::function<void()> startWorker_;
};

}  // namespace varnel_cli

/*
 * Carries out the inputs of a batch, either in turn in this process or in worker processes, and
 * tells a BatchReport what became of them. The forked way fills a ParallelBatch with callbacks and
 * hands it to runParallelBatch. The run itself happens in a worker, which shows its failure lines
 * and passes back a success flag and a record line for the parent to count and keep.
 */
#include "host/cli/batch_executor.h"

#include <filesystem>
#include <system_error>
#include <utility>

#include "host/cli/host_output.h"
#include "host/cli/interrupt_cleanup.h"
#include "host/cli/interrupted_batch.h"
#include "host/cli/parallel_batch.h"

namespace varnel_cli {

void SequentialExecutor::runAll(const std::vector<std::string>& inputs, const RunInput& run,
                                BatchReport& report) {
  for (size_t i = 0; i < inputs.size(); ++i) {
    report.started(i);
    report.finished(i, run(i, report.progress()));
  }
}

// Needs at least one input, since inputs[0] names the first progress line, and an entry in plan_
// for each index.
void ForkedExecutor::runAll(const std::vector<std::string>& inputs, const RunInput& run,
                            BatchReport& report) {
  const size_t count = inputs.size();
  ProgressLine& progress = report.progress();
  ParallelBatch batch;
  batch.workers = workers_;
  batch.files = count;
  batch.plan = [&](size_t index) {
    const PlannedRun& planned = plan_[index];
    BatchFile file;
    // A refused input names neither folder nor outputs; one whose failure is already planned names
    // its folder only.
    if (!planned.refusal.empty()) return file;
    std::error_code error;
    file.writeFolder =
        std::filesystem::absolute(planned.writeFolder.empty() ? "." : planned.writeFolder, error)
            .lexically_normal()
            .string();
    if (!planned.failure.empty()) return file;
    for (const std::string& output : planned.outputs) {
      // Made absolute and normal so that different spellings of a path agree: out/../a.gii and
      // a.gii give the same text.
      file.holds.push_back(std::filesystem::absolute(output, error).lexically_normal().string());
    }
    return file;
  };
  batch.started = [&](size_t index) { report.started(index); };
  batch.startWorker = [this] {
    // The parent's progress line and what it tells when interrupted stay the parent's.
    setBeforeOutput(nullptr);
    endInterruptibleBatch();
    startWorkerRunFiles();
    if (startWorker_) startWorker_();
  };
  batch.finishWorker = [] { finishRunFiles(); };
  batch.run = [&](size_t index) {
    ProgressLine none(false);
    RunOutcome outcome = run(index, none);
    showOutcome(outcome);
    return std::make_pair(outcome.record.ok, recordLine(outcome.record));
  };
  batch.finished = [&](size_t index, const WorkerReport& worker) {
    if (worker.reported) {
      report.reported(index, worker.ok, worker.record);
      return;
    }
    // Without a report the outcome is made up here from how the process ended, and goes through
    // finished, which shows the failure line that reported would leave out.
    RunOutcome outcome;
    outcome.record.input = inputs[index];
    outcome.record.reason = "its worker process " + worker.ending;
    report.finished(index, outcome);
  };
  batch.beforeShow = [&] { progress.endRun(); };
  batch.beforeFork = [&] { progress.pause(); };
  batch.afterFork = [&] { progress.resume(); };
  batch.awaiting = [&](size_t index) { progress.continueRun(inputs[index], index + 1, count); };
  progress.startRun(inputs[0], 1, count);
  runParallelBatch(batch);
  progress.endRun();
}

}  // namespace varnel_cli

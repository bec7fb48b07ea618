#pragma once
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace varnel_cli {

// The most worker processes --jobs asks for.
constexpr int kMaxJobs = 512;

// Whether this build can run the files of a batch in worker processes.
bool parallelBatchesSupported();

// How many workers --jobs N gives for `files` inputs: N, or with 0 one per
// processor the process may run on, never more than there are files.
size_t batchWorkers(int jobs, size_t files);

// One input of a batch, as the parent of the workers knows it.
struct BatchFile {
  // What its run takes hold of (its outputs);
  // a file does not start while a worker that holds one of them runs, and
  // files start in the order given.
  std::vector<std::string> holds;
  // Where its run writes: what a killed worker left is removed there too.
  std::string writeFolder;
};

// What a worker reported back; `reported` is false when it ended without a
// word (killed, or crashed), and `ending` then says how it ended.
struct WorkerReport {
  bool reported = false;
  bool ok = false;
  std::string record;
  std::string ending;
};

struct ParallelBatch {
  size_t files = 0;
  size_t workers = 1;
  // Called in the parent in input order, just before file i may start.
  std::function<BatchFile(size_t index)> plan;
  // Runs file i in a worker, whose standard output and error are captured;
  // returns whether the run succeeded and its record line.
  std::function<std::pair<bool, std::string>(size_t index)> run;
  // Called in the parent in input order, once the log of file i has been
  // shown whole.
  std::function<void(size_t index, const WorkerReport& report)> finished;
  // Called in the parent once file i runs in its worker.
  std::function<void(size_t index)> started;
  // Called in a new worker before it can be interrupted, and in a worker
  // that ends once no file is left for it.
  std::function<void()> startWorker;
  std::function<void()> finishWorker;
  // Called in the parent before a file's log is shown, and with the file
  // whose log is awaited next.
  std::function<void()> beforeShow;
  std::function<void(size_t index)> awaiting;
  // Called in the parent around each fork: no other thread may run then.
  std::function<void()> beforeFork;
  std::function<void()> afterFork;
};

// Runs the files of the batch in at most `workers` worker processes, each
// taking one file after another, and shows each file's output whole and in
// input order. A worker that ends in the middle of a file fails that file only.
// On SIGINT, SIGTERM or SIGHUP no further file starts, the running workers
// get the signal, and once they have ended (their temporary files
// removed) the process ends by the same signal, through the handler it had
// before; this returns only when the batch ran to its end.
void runParallelBatch(const ParallelBatch& batch);

}  // namespace varnel_cli

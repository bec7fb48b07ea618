#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "host/cli/file_outcomes.h"
#include "host/cli/progress_line.h"
#include "host/cli/written_files.h"

namespace varnel_cli {

// What became of one input's run, before it is told.
struct RunOutcome {
  FileRecord record;
  // Not run: `record.reason` is said as it is ("varnel: S1.srf is a directory"),
  // not as the input's failure ("varnel: FILE: REASON").
  bool refused = false;
  // A line of varnel's own after a failure's reason; empty for none.
  std::string hint;
};

// Shows the failure lines of an outcome on standard error; nothing for one
// that succeeded.
void showOutcome(const RunOutcome& outcome);

// What a batch tells besides the log: each input's failure lines, the count
// at the end, the --written list, the progress line, and what it still tells
// when it is interrupted (interrupted_batch.h).
class BatchReport {
 public:
  // `doneWord` says what became of an input that succeeded ("converted");
  // `writtenList` is --written, empty for none.
  BatchReport(const std::string& doneWord, const std::string& writtenList,
              const std::vector<std::string>& inputs, bool progress);
  ~BatchReport();
  BatchReport(const BatchReport&) = delete;
  BatchReport& operator=(const BatchReport&) = delete;

  ProgressLine& progress() { return progress_; }

  void started(size_t index);
  // The outcome of input `index`, its failure lines shown here.
  void finished(size_t index, const RunOutcome& outcome);
  // The outcome of an input whose lines its worker showed already.
  void reported(size_t index, bool ok, const std::string& line);

  // The count of a batch of more than one input and the --written list, in
  // input order; the exit status.
  int finish();

 private:
  // The --written line of input `index`, also for an interrupted batch.
  void keep(size_t index, bool ok, const std::string& line);

  FileOutcomes outcomes_;
  std::string writtenList_;
  std::vector<std::string> records_;
  ProgressLine progress_;
};

}  // namespace varnel_cli

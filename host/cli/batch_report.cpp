/*
 * Tells failures as they come, counts the outcomes and keeps a record line for each input. The
 * same lines go to the interrupted-batch state, which the constructor begins and finish ends; the
 * destructor ends it for a batch that never reaches finish.
 */
#include "host/cli/batch_report.h"

#include <iostream>

#include "host/cli/interrupted_batch.h"

namespace varnel_cli {

// Works on a FileOutcomes of its own, so a worker's lines leave the batch's count alone; the
// parent counts through reported.
void showOutcome(const RunOutcome& outcome) {
  if (outcome.record.ok) return;
  FileOutcomes lines("");
  if (outcome.refused) {
    lines.refused(outcome.record.reason);
  } else {
    lines.failed(outcome.record.input, outcome.record.reason, outcome.hint);
  }
}

BatchReport::BatchReport(const std::string& doneWord, const std::string& writtenList,
                         const std::vector<std::string>& inputs, bool progress)
    : outcomes_(doneWord), writtenList_(writtenList), records_(inputs.size()), progress_(progress) {
  beginInterruptibleBatch(writtenList, inputs, doneWord);
}

BatchReport::~BatchReport() { endInterruptibleBatch(); }

void BatchReport::started(size_t index) { batchInputStarted(index); }

void BatchReport::finished(size_t index, const RunOutcome& outcome) {
  if (outcome.record.ok) {
    outcomes_.succeeded();
  } else if (outcome.refused) {
    outcomes_.refused(outcome.record.reason);
  } else {
    outcomes_.failed(outcome.record.input, outcome.record.reason, outcome.hint);
  }
  keep(index, outcome.record.ok, recordLine(outcome.record));
}

void BatchReport::reported(size_t index, bool ok, const std::string& line) {
  outcomes_.counted(ok);
  keep(index, ok, line);
}

void BatchReport::keep(size_t index, bool ok, const std::string& line) {
  // Stored by index, so the list follows the input order whatever the order of the calls.
  if (index < records_.size()) records_[index] = line;
  batchInputFinished(index, line, ok);
}

int BatchReport::finish() {
  endInterruptibleBatch();
  const int status = outcomes_.finish();
  if (writtenList_.empty()) return status;
  // A list that cannot be written makes the status 1 even when each input succeeded.
  if (writeRecordLines(writtenList_, records_)) return status;
  std::cerr << "varnel: the list of written files could not be written to " << writtenList_ << '\n';
  return 1;
}

}  // namespace varnel_cli

#pragma once
#include <cstddef>
#include <string>
#include <vector>

namespace varnel_cli {

// What a batch that is interrupted still tells: its --written list, with a
// line for every input (finished, failed, interrupted while it ran, or not
// started), and its summary line, so that a rerun need only take what did not
// finish. Everything is made ready while the batch runs; the signal handler
// only writes it out.

// A batch of these inputs begins; `list` is the --written file, empty for none,
// and `doneWord` what the summary calls a file that succeeded ("converted").
void beginInterruptibleBatch(const std::string& list, const std::vector<std::string>& inputs,
                             const std::string& doneWord);
// Input `index` starts, and finishes with this --written line.
void batchInputStarted(size_t index);
void batchInputFinished(size_t index, const std::string& recordLine, bool ok);
// The batch ended as it should, or this process is a worker of it: nothing
// is written when a signal comes.
void endInterruptibleBatch();

// In the signal handler (or, on Windows, with the other threads stopped):
// writes the list and the summary line of the batch under way, if any.
// System calls only, no allocation.
void writeInterruptedBatch();

}  // namespace varnel_cli

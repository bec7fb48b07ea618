#pragma once
#include <cstddef>
#include <string>

namespace varnel_cli {

// One line on standard error that a run updates while it lasts, when that is
// a terminal: the input, which of how many in a batch, and the file being
// written with the bytes written so far. It shows once a run has lasted a
// second, and goes before anything else is printed and when the run ends.
class ProgressLine {
 public:
  // Whether a progress line is shown at all: standard error is a terminal
  // and the log is not kept quiet.
  static bool wanted(bool quiet);

  explicit ProgressLine(bool shown);
  ~ProgressLine();
  ProgressLine(const ProgressLine&) = delete;
  ProgressLine& operator=(const ProgressLine&) = delete;

  // The run of `file`, the `index`th (from 1) of `count`.
  void startRun(const std::string& file, size_t index, size_t count);
  // The same run goes on at another file: a batch run by workers, shown
  // by the file it waits for.
  void continueRun(const std::string& file, size_t index, size_t count);
  void endRun();
  // Takes the line away, before other output.
  void clear();
  // Stops the updating thread until resume(), so that a process forked in
  // between inherits no lock that thread might hold (the allocator's too).
  void pause();
  void resume();

 private:
  struct State;
  State* state_ = nullptr;
  void startThread();
};

}  // namespace varnel_cli

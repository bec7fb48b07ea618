#pragma once
#include <cstddef>
#include <string>
#include <utility>

namespace varnel_cli {

// What became of the FILEs of one command. A FILE that fails is named on
// standard error with its reason, and more than one end with a count there.
class FileOutcomes {
 public:
  // `doneWord` says what happened to a file that succeeded: "converted".
  explicit FileOutcomes(std::string doneWord) : doneWord_(std::move(doneWord)) {}

  void succeeded() { ++done_; }
  // A run of the plug-in that failed; `reason` is one line, and `hint`, when
  // there is one, a line of varnel's own that follows it.
  void failed(const std::string& file, const std::string& reason, const std::string& hint = "");
  // A file that was not run; `problem` names it ("S1.srf is a directory").
  void refused(const std::string& problem);
  // A run whose failure line, if any, is already shown.
  void counted(bool ok) { ++(ok ? done_ : failed_); }
  // Writes the count for more than one file; the exit status.
  int finish() const;

 private:
  std::string doneWord_;
  size_t done_ = 0;
  size_t failed_ = 0;
};

}  // namespace varnel_cli

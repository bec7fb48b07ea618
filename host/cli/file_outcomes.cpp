/*
 * Tallies how each file of a command ended, naming failures on standard error at once, until
 * finish turns the totals into a closing count and exit status.
 */
#include "host/cli/file_outcomes.h"

#include <iostream>

namespace varnel_cli {

void FileOutcomes::failed(const std::string& file, const std::string& reason,
                          const std::string& hint) {
  ++failed_;
  std::cerr << "varnel: " << file << ": " << (reason.empty() ? "failed" : reason) << '\n';
  if (!hint.empty()) std::cerr << "varnel: " << file << ": " << hint << '\n';
}

void FileOutcomes::refused(const std::string& problem) {
  ++failed_;
  std::cerr << "varnel: " << problem << '\n';
}

int FileOutcomes::finish() const {
  // With "converted" as the word, 3 successes and 1 failure print "varnel: 4 files, 3 converted, 1
  // failed" and return 1; no files at all print nothing and return 0.
  const size_t files = done_ + failed_;
  if (files > 1) {
    std::cerr << "varnel: " << files << " files, " << done_ << ' ' << doneWord_ << ", " << failed_
              << " failed\n";
  }
  return failed_ > 0 ? 1 : 0;
}

}  // namespace varnel_cli

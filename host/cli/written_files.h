#pragma once
#include <string>
#include <vector>

namespace varnel_cli {

// What became of one input, as --written lists it.
struct FileRecord {
  std::string input;
  bool ok = false;
  std::string reason;  // why it failed, as its failure line says
  std::vector<std::string> written;
  // Of a batch that was interrupted, instead of "ok" or "failed": "interrupted"
  // while it ran, or "not started".
  std::string unfinished;
};

// The files a run writes for an input, beside it or in the output folder
// (empty: none), seen by comparing
// each possible output before and after: every write renames a new file into
// place, so a written output is one that is new or another file than before.
class OutputWatch {
 public:
  OutputWatch(const std::string& input, const std::string& folder);
  // The outputs written since the watch began, in a fixed order.
  std::vector<std::string> written() const;

 private:
  struct Seen {
    std::string path;
    bool present = false;
    unsigned long long device = 0, inode = 0;
    long long modified = 0;
  };
  static Seen look(const std::string& path);

  std::vector<Seen> before_;
};

// The record as one JSON line, without its line end: input, status ("ok",
// "failed" or the unfinished one's), the reason of a failure, the files written. A byte that is no
// part of UTF-8 is written as \udcXX, as Python reads file names.
std::string recordLine(const FileRecord& record);

// The lines, each with its line end, as the file `path`, written whole or not
// at all; false when it could not be.
bool writeRecordLines(const std::string& path, const std::vector<std::string>& lines);

}  // namespace varnel_cli

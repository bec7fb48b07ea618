#pragma once
#include <filesystem>
#include <string>
#include <utility>

#include "gifti/external_data_place.h"
#include "gifti/gifti_data_check.h"

namespace varnel {

// The file that holds an array's external data. The name must stay inside
// the folder of the GIFTI file: relative, without "..", so a received file
// cannot pull the user's other files into its outputs. The name is UTF-8, as
// XML gives it. False, with `problem` naming it, for any other name.
bool externalDataPath(const std::string& giftiPath, const std::string& externalFileName,
                      std::filesystem::path& path, std::string& problem);

// A path as the log shows it.
std::string shownPath(const std::filesystem::path& path);

// The external data files of one GIFTI file as its arrays are read. A file
// is opened and checked once for all the arrays in a row that name it: it
// must be a regular one (a FIFO would never end a read) that, every link
// followed, lies where the data of the GIFTI file may
// (external_data_place.h); each array's data are then read from the file so
// checked, whatever takes its name meanwhile.
class ExternalDataFiles {
 public:
  explicit ExternalDataFiles(std::string giftiPath) : giftiPath_(std::move(giftiPath)) {}

  // Checks that the file at `path` holds `bytes` bytes from `offset`.
  bool check(const std::filesystem::path& path, long long offset, long long bytes,
             std::string& problem);
  // Reads out.limit() bytes from `offset` of the file at `path` into `out`.
  bool read(const std::filesystem::path& path, long long offset, GiftiDataBuffer& out,
            std::string& problem);

 private:
  bool open(const std::filesystem::path& path, std::string& problem);

  std::string giftiPath_;
  std::filesystem::path path_;  // of the file open, if one is
  OpenedExternalData opened_;
};

}  // namespace varnel

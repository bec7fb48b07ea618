#pragma once
#include <filesystem>
#include <string>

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

// Checks that the file is a regular one (a FIFO would never end a read)
// holding `bytes` bytes from `offset`, and that, every link followed, it
// lies where the data of `giftiPath` may (external_data_place.h).
bool checkExternalData(const std::string& giftiPath, const std::filesystem::path& path,
                       long long offset, long long bytes, std::string& problem);

// Reads out.limit() bytes from `offset` of the file into `out`, checking
// again where the file opened lies.
bool readExternalData(const std::string& giftiPath, const std::filesystem::path& path,
                      long long offset, GiftiDataBuffer& out, std::string& problem);

}  // namespace varnel

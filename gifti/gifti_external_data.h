#pragma once
#include <string>

namespace varnel {

// The file that holds an array's external data: a relative name is taken
// from the folder of the GIFTI file, an absolute one as it stands.
std::string externalDataPath(const std::string& giftiPath, const std::string& externalFileName);

// Checks, by its status alone, that the file is a regular one (a FIFO
// would never end a read) holding `bytes` bytes from `offset`.
bool checkExternalData(const std::string& path, long long offset, long long bytes,
                       std::string& problem);

}  // namespace varnel

#pragma once
#include <string>
#include <vector>

namespace varnel_cli {

// The external data file names of a GIFTI file's arrays (their
// ExternalFileName attributes), each once, in file order; those of the
// arrays before the first XML error when the file is not well-formed. It
// reads no data: gifticlib's header-only read still opens the data files,
// from the current folder.
std::vector<std::string> externalDataNames(const std::string& giftiPath);

}  // namespace varnel_cli

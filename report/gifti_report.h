#pragma once

namespace varnel {

// "Print" for GIFTI files.
bool printGiftiHeader(bool toFile, bool toLog);

}  // namespace varnel

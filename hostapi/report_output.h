#pragma once
#include <string>

namespace varnel {

enum class LineEnds { CRLF, LF };

// Hands a finished header report out as asked: to the "_info.txt" file beside
// reportedFile and/or to the host log as one text. When the file cannot be
// written, logs errorLine instead of the report and returns false.
bool deliverReport(const std::string& text, const std::string& reportedFile, bool toFile,
                   bool toLog, LineEnds lineEnds, const char* errorLine);

}  // namespace varnel

#pragma once
#include <string>

namespace varnel {

enum class LineEnds { CRLF, LF };

// Hands a finished header report out as asked: to the "_info.txt" file beside
// reportedFile and/or to the host log as one text. When the file cannot be
// written, logs errorLine instead of the report and returns false.
bool deliverReport(const std::string& text, const std::string& reportedFile, bool toFile,
                   bool toLog, LineEnds lineEnds, const std::string& errorLine);

// Low-level read and write failures go to the process's own output, not the
// host log: one line, flushed at once.
void tellProcessOutput(const std::string& line);

// "Error while writing SRF file" for `format` "SRF", and so on.
void tellWriteFailure(const char* format);

}  // namespace varnel

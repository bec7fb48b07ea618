/*
 * Delivers a finished report to a file, the host log or both, and prints other lines to standard
 * output. The file comes first: if it fails, the log gets the error line and never the report.
 * Line ends are converted for the file alone.
 */
#include "hostapi/report_output.h"

#include <cstdio>

#include "core/binary_file.h"
#include "core/output_naming.h"
#include "hostapi/host_callbacks.h"

namespace varnel {
namespace {

std::string withLineEnds(const std::string& text, LineEnds lineEnds) {
  if (lineEnds == LineEnds::LF) return text;
  std::string out;
  // The extra sixteenth covers one line end per 16 characters; with shorter lines the string just
  // grows.
  out.reserve(text.size() + text.size() / 16);
  for (char c : text) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

bool writeInfoFile(const std::string& path, const std::string& text) {
  AtomicFileWriter out(path);
  return out.writeBytes(text.data(), text.size()) && out.commit();
}

}  // namespace

bool deliverReport(const std::string& text, const std::string& reportedFile, bool toFile,
                   bool toLog, LineEnds lineEnds, const std::string& errorLine) {
  if (toFile) {
    if (!writeInfoFile(outputName(reportedFile, kReportSuffix), withLineEnds(text, lineEnds))) {
      ktLogText(errorLine);
      return false;
    }
    ktLogText("Wrote the header info to disk.");
  }
  if (toLog) ktLogText(text);
  return true;
}

void tellProcessOutput(const std::string& line) {
  std::fputs(line.c_str(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

void tellWriteFailure(const char* format) {
  tellProcessOutput(std::string("Error while writing ") + format + " file");
}

}  // namespace varnel

#include "hostapi/report_output.h"

#include "core/binary_file.h"
#include "core/output_naming.h"
#include "hostapi/host_callbacks.h"

namespace varnel {
namespace {

std::string withLineEnds(const std::string& text, LineEnds lineEnds) {
  if (lineEnds == LineEnds::LF) return text;
  std::string out;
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
                   bool toLog, LineEnds lineEnds, const char* errorLine) {
  if (toFile) {
    if (!writeInfoFile(nameWithSuffix(reportedFile, kReportSuffix), withLineEnds(text, lineEnds))) {
      ktLogText(errorLine);
      return false;
    }
    ktLogText("Wrote the header info to disk.");
  }
  if (toLog) ktLogText(text);
  return true;
}

}  // namespace varnel

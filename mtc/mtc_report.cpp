/*
 * Composes the header report of a time course as text and delivers it to an info file, the log or
 * both. It reads header fields only, so a model whose values have been dropped can still be
 * reported.
 */
#include "mtc/mtc_report.h"

#include "core/failure_texts.h"
#include "core/text_format.h"
#include "hostapi/report_output.h"
#include "mtc/mtc_io.h"

namespace varnel {

std::string composeMTCHeader(const MTCFile& m) {
  std::string text;
  text += formatText("\nMTC filename: \n%s\n", m.FileName.c_str());
  text += "File type: mesh time course (*.mtc)\n";
  text += formatText("Fileversion: %d\n", m.FileVersion);
  text += formatText("Number of vertices: %d\n", m.NrOfVertices);
  text += formatText("Number of volumes: %d\n", m.NrOfVolumes);
  text += formatText("VTC filename: %s\n", m.VTCFileName.c_str());
  text += formatText("PRT filename: %s\n", m.PRTFileName.c_str());
  // Printed rounded and padded to six places: 1999.6 shows as 2000, although wholeMilliseconds
  // would hand the host 1999.
  text += formatText("TR in milliseconds: %6.0f\n", static_cast<double>(m.TR));
  text += formatText("HRF: %d\n", m.HRF);
  text += formatText("HRF delta: %f\n", static_cast<double>(m.HRFDelta));
  text += formatText("HRF tau: %f\n", static_cast<double>(m.HRFTau));
  text += formatText("Segment size: %d\n", m.SegmentSize);
  text += formatText("Segment offset: %d\n", m.SegmentOffset);
  return text;
}

bool reportMTCHeader(const MTCFile& model, bool toFile, bool toLog) {
  return deliverReport(composeMTCHeader(model), model.FileName, toFile, toLog, LineEnds::LF,
                       formatText(failureFormat(Failure::ReportNotWritten), "MTC"));
}

bool printMTCHeader(const std::string& path, bool fromFile, bool toFile, bool toLog) {
  const MTCFile model = obtainMTCFile(path, fromFile);
  // obtainMTCFile has already logged the failure, so no report is made of a header that may be
  // half filled.
  if (model.NotObtained) return false;
  return reportMTCHeader(model, toFile, toLog);
}

}  // namespace varnel

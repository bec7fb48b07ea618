/*
 * Turns the header of a surface into text and hands it on for the log, a file or both. Printing
 * first obtains the model and stops if that failed; then the text is composed in one string and
 * delivered together with the model's file name and the message to use when the report cannot be
 * written.
 */
#include "srf/srf_report.h"

#include "core/failure_texts.h"
#include "core/text_format.h"
#include "hostapi/report_output.h"
#include "srf/srf_io.h"

namespace varnel {

std::string composeSRFHeader(const SRFFile& m) {
  std::string text;
  text += formatText("\nSRF filename: \n%s\n", m.FileName.c_str());
  text += "File type: surface (*.srf)\n";
  // One decimal is kept, so a Version of 4.0f prints as 4.0; the centre and colours below print
  // with six.
  text += formatText("File version: %1.1f\n", static_cast<double>(m.Version));
  text += formatText("Number of vertices: %d\n", m.NrOfVertices);
  text += formatText("Number of triangles: %d\n", m.NrOfTriangles);
  text += formatText("Mesh center: X: %f, Y: %f, Z: %f\n", static_cast<double>(m.MeshCenterX),
                     static_cast<double>(m.MeshCenterY), static_cast<double>(m.MeshCenterZ));
  text += "Mesh curvature colors: \n";
  text += formatText(
      "Concave red: %f, green: %f, blue: %f\n", static_cast<double>(m.ConcaveColor.red),
      static_cast<double>(m.ConcaveColor.green), static_cast<double>(m.ConcaveColor.blue));
  text += formatText("Concave alpha: %f\n", static_cast<double>(m.ConcaveColor.alpha));
  text +=
      formatText("Convex red: %f, green: %f, blue: %f\n", static_cast<double>(m.ConvexColor.red),
                 static_cast<double>(m.ConvexColor.green), static_cast<double>(m.ConvexColor.blue));
  text += formatText("Convex alpha: %f\n", static_cast<double>(m.ConvexColor.alpha));
  return text;
}

bool reportSRFHeader(const SRFFile& model, bool toFile, bool toLog) {
  // The surface report keeps the host platform's text line ends in its file.
  return deliverReport(composeSRFHeader(model), model.FileName, toFile, toLog, LineEnds::CRLF,
                       formatText(failureFormat(Failure::ReportNotWritten), "SRF"));
}

bool printSRFHeader(const std::string& path, bool fromFile, bool toFile, bool toLog) {
  const SRFFile model = obtainSRFFile(path, fromFile);
  // Return before composing, so that a surface that was not obtained leaves no report of default
  // values.
  if (model.NotObtained) return false;
  return reportSRFHeader(model, toFile, toLog);
}

}  // namespace varnel

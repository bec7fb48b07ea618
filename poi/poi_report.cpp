/*
 * Turns a patch model into a plain-text header report and sends it to the log, an info file or
 * both. printPOIHeader obtains the model, stops if it is marked NotObtained, and otherwise passes
 * it to reportPOIHeader, which composes the text once for both destinations.
 */
#include "poi/poi_report.h"

#include "core/failure_texts.h"
#include "core/text_format.h"
#include "hostapi/report_output.h"
#include "poi/poi_io.h"

namespace varnel {

std::string composePOIHeader(const POIFile& m) {
  std::string text;
  text += formatText("\nPOI filename: \n%s\n", m.FileName.c_str());
  text += "File type: Patch of Interest (*.poi)\n";
  text += formatText("File version: %d\n", m.FileVersion);
  text += formatText("From Mesh File: %s\n", m.FromMeshFile.c_str());
  text += formatText("Number of vertices: %d\n", m.NrOfMeshVertices);
  // The counts here are the model's stored fields, while the details below run over Records, so
  // the two agree only if whoever fills the model keeps them in step.
  text += formatText("Number of POIs: %d\n", m.NrOfPOIs);
  text += formatText("Number of POI MTCs: %d\n", m.NrOfPOIMTCs);
  int number = 1;
  for (const POIRecord& r : m.Records) {
    // Numbering starts at 1 and follows the order of Records.
    text += formatText("\nDetails for map nr: %d\n\n", number++);
    text += formatText("Number of vertices: %d\n", r.NrOfVertices);
    text += formatText("POI name: %s\n", r.NameOfPOI.c_str());
    text += formatText("Color code: %d\n", r.ColorOfPOI);
    text += formatText("Reference Vertex: %d\n", r.LabelVertex);
    text += formatText("Info Text File: %s\n", r.InfoTextFile.c_str());
  }
  return text;
}

bool reportPOIHeader(const POIFile& model, bool toFile, bool toLog) {
  // The patches' info file keeps LF line ends.
  return deliverReport(composePOIHeader(model), model.FileName, toFile, toLog, LineEnds::LF,
                       formatText(failureFormat(Failure::ReportNotWritten), "POI"));
}

bool printPOIHeader(const std::string& path, bool fromFile, bool toFile, bool toLog) {
  const POIFile model = obtainPOIFile(path, fromFile);
  if (model.NotObtained) return false;
  return reportPOIHeader(model, toFile, toLog);
}

}  // namespace varnel

/*
 * Composes a plain-text description of a surface-map model and delivers it to a file, the log or
 * both. Printing obtains the model from a file or the host, composes the text and then delivers
 * it; a caller that already holds a model can join at the reporting step, as the GIFTI import
 * does.
 */
#include "smp/smp_report.h"

#include "core/failure_texts.h"
#include "core/text_format.h"
#include "hostapi/report_output.h"
#include "smp/map_types.h"
#include "smp/smp_io.h"

namespace varnel {
namespace {

const char* yesNo(int value) { return value != 0 ? "Yes" : "No"; }

// Appends to the caller's text, so the details of several maps follow one another in one report.
void appendMapDetails(std::string& text, const SMPMap& map, int number) {
  text += formatText("\nDetails for map nr: %d\n\n", number);
  text += formatText("Map type: %s\n", reportNameOfMapType(map.MapType));
  // The lag settings are listed for this map type alone; the lines from the cluster size on appear
  // whatever the type.
  if (map.MapType == kCrossCorrelationMap) {
    // These texts have no line ends of their own: they run into the cluster size.
    text += formatText("Number of lags: %d", map.NrOfLags);
    text += formatText("Minimum lag: %d", map.MinLag);
    text += formatText("Maximum lag: %d", map.MaxLag);
    text += formatText("Cross correlation overlay: %d", map.CrossCorrelationOverlay);
    text += formatText("Contrast X-RC maps: %d", map.ContrastXRCMaps);
  }
  text += formatText("Clustersize: %d\n", map.ClusterSize);
  text += formatText("Enable clustercheck: %s\n", yesNo(map.EnableClusterCheck));
  text += formatText("Minimum threshold: %f\n", static_cast<double>(map.ThresholdMin));
  text += formatText("Maximum threshold: %f\n", static_cast<double>(map.ThresholdMax));
  text += formatText("DF 1: %d\n", map.DF1);
  text += formatText("DF 2: %d\n", map.DF2);
  text += formatText("Cortex based Bonferroni: %s\n", yesNo(map.CortexBonferroni));
  const RGBBytes& critical = map.CriticalValueColor;
  const RGBBytes& maximum = map.MaximumValueColor;
  text +=
      formatText("Critical value color: %d %d %d\n", critical.red, critical.green, critical.blue);
  text += formatText("Maximum value color: %d %d %d\n", maximum.red, maximum.green, maximum.blue);
  text += formatText("Use VMP color: %s\n", yesNo(map.UseVMPColor));
  text +=
      formatText("Transparent color factor: %f\n", static_cast<double>(map.TransparentColorFactor));
  text += formatText("Map name: %s\n", map.MapName.c_str());
}

}  // namespace

std::string composeSMPHeader(const SMPFile& m) {
  std::string text;
  text += formatText("\nSMP filename: \n%s\n", m.FileName.c_str());
  text += "File type: surface map (*.smp)\n";
  text += formatText("File version: %d\n", m.FileVersion);
  text += formatText("Number of vertices: %d\n", m.NrOfVertices);
  text += formatText("Number of maps: %d\n", m.NrOfMaps);
  text += formatText("Surface filename: %s\n", m.SurfaceFileName.c_str());
  // Files from version 4 on keep their map settings to themselves.
  if (m.FileVersion < 4) {
    // Map numbers in the report start at 1: a version 3 model with two maps gets details for maps
    // 1 and 2, while a version 4 model ends after the surface filename.
    for (size_t i = 0; i < m.Maps.size(); ++i) {
      appendMapDetails(text, m.Maps[i], static_cast<int>(i + 1));
    }
  }
  return text;
}

bool reportSMPHeader(const SMPFile& model, bool toFile, bool toLog) {
  // The failure text is composed before delivery is tried, so it is at hand if the info file
  // cannot be written.
  return deliverReport(composeSMPHeader(model), model.FileName, toFile, toLog, LineEnds::LF,
                       formatText(failureFormat(Failure::ReportNotWritten), "SMP"));
}

bool printSMPHeader(const std::string& path, bool fromFile, bool toFile, bool toLog) {
  const SMPFile model = obtainSMPFile(path, fromFile);
  // obtainSMPFile has already logged the failure, so nothing more is said here.
  if (model.NotObtained) return false;
  return reportSMPHeader(model, toFile, toLog);
}

}  // namespace varnel

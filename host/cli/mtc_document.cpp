#include <string>

#include "core/file_kinds.h"
#include "host/cli/cli_options.h"
#include "host/cli/dialog_file.h"
#include "host/cli/host_documents.h"
#include "host/stand_in/ardanis_host_mtc.h"
#include "mtc/mtc_codec.h"

namespace varnel_cli {

// Linked to the surface opened before it, and loaded in memory.
void openTimeCourseDocument(const std::string& path) {
  checkDialogFile(path, varnel::fileKind(varnel::kMTCFileType).extension);
  std::string error;
  if (!ardanis::openTimeCourse(path, error)) {
    throw UsageError("cannot open the time course " + path + ": " + error);
  }
}

bool showTimeCourseFile(const std::string& path, Shown& s, std::string& problem) {
  varnel::MTCFile m;
  switch (varnel::decodeMTCFile(path, m)) {
    case varnel::MTCReadStatus::Ok:
      break;
    case varnel::MTCReadStatus::CannotOpen:
      problem = "cannot be opened";
      return false;
    case varnel::MTCReadStatus::UnsupportedVersion:
      problem = "MTC file version " + std::to_string(m.FileVersion) + " is not supported";
      return false;
    case varnel::MTCReadStatus::Unreadable:
      problem = "cannot be read: it ends early or holds an impossible count";
      return false;
  }
  s.add("FileVersion", Shown::integer(m.FileVersion));
  s.add("NrOfVertices", Shown::integer(m.NrOfVertices));
  s.add("NrOfVolumes", Shown::integer(m.NrOfVolumes));
  s.add("VTCFileName", Shown::hostText(m.VTCFileName));
  s.add("PRTFileName", Shown::hostText(m.PRTFileName));
  s.add("HRF", Shown::integer(m.HRF));
  s.add("TR", Shown::number(m.TR));
  s.add("HRFDelta", Shown::number(m.HRFDelta));
  s.add("HRFTau", Shown::number(m.HRFTau));
  s.add("SegmentSize", Shown::integer(m.SegmentSize));
  s.add("SegmentOffset", Shown::integer(m.SegmentOffset));
  s.add("HeaderFlag", Shown::integer(m.HeaderFlag));
  s.add("Values", summaryOf(m.Data.data(), m.Data.size()));
  return true;
}

}  // namespace varnel_cli

#include "mtc/mtc_import.h"

#include "core/failure_texts.h"
#include "core/text_format.h"
#include "hostapi/host_callbacks.h"
#include "mtc/gifti_mtc_input.h"
#include "mtc/mtc_codec.h"
#include "mtc/mtc_host.h"
#include "mtc/mtc_report.h"

namespace varnel {

bool importTimeCourseFromGifti(const gifti_image& image, const std::string& path,
                               bool printToLogtab, bool openInHost) {
  MTCFile model;
  std::string problem;
  if (!timeCourseFromImage(image, path, model, problem)) {
    ktLogText(formatText(failureFormat(Failure::TimeSeriesNotImported), problem.c_str()));
    return false;
  }
  // The image is not read after the import: its values need not stay.
  if (!mtcFileToHost(model, true)) return false;
  // The host holds the values now; the report needs only the header.
  model.Data = std::vector<float>();
  model.VolumeViews.clear();
  if (printToLogtab) reportMTCHeader(model, false, true);

  // A host may answer without having written the file: what counts is the file.
  const FileStamp before = fileStamp(model.FileName);
  ktSaveMTCOfCurrentSRF(model.FileName.c_str());
  if (!mtcFileMatches(model.FileName, model, before)) {
    ktLogText(formatText(failureFormat(Failure::FileNotSaved), "MTC", model.FileName.c_str()));
    return false;
  }
  ktLogText(formatText("MTC saved as:\n%s", model.FileName.c_str()));
  if (openInHost && ktLinkMTCToCurrentSRF(model.FileName.c_str(), 0) == 0) {
    ktMessageBox(failureFormat(Failure::TimeCourseNotLoaded));
  }
  return true;
}

}  // namespace varnel

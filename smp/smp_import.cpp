/*
 * Turns a GIFTI image into surface maps, saves them as a file and, on request, passes them to the
 * host. The model is completed with its map names and degrees of freedom before it is written,
 * because the host later loads the saved file by name. A failed conversion, missing parameters or
 * a failed save ends the import with false.
 */
#include "smp/smp_import.h"

#include <cmath>

#include "core/failure_texts.h"
#include "core/text_format.h"
#include "hostapi/host_callbacks.h"
#include "smp/distribution_metadata.h"
#include "smp/distribution_parameters.h"
#include "smp/gifti_smp_input.h"
#include "smp/smp_host.h"
#include "smp/smp_io.h"
#include "smp/smp_report.h"

namespace varnel {

bool importSurfaceMapsFromGifti(const gifti_image& image, const std::string& path,
                                bool printToLogtab, bool openInHost) {
  SMPFile model;
  std::string problem;
  if (!surfaceMapsFromGifti(image, path, model, problem)) {
    ktLogText(formatText(failureFormat(Failure::MapsNotImported), problem.c_str()));
    return false;
  }
  // Names that do not fit are only reported; the import goes on.
  if (!mapNamesToHostCodePage(model.Maps)) {
    ktLogText(
        "Map names written in UTF-8: not every name has its characters in the host's code page "
        "(Windows-1252).");
  }
  // Every array is checked before the user is asked for anything.
  for (int i = 0; i < model.NrOfMaps; ++i) {
    DistributionParameters parameters;
    if (!distributionParameters(image, i, parameters)) {
      ktLogText(failureFormat(Failure::DistributionParametersMissing));
      return false;
    }
    // Array i of the image supplies map i, so Maps needs at least NrOfMaps entries.
    SMPMap& map = model.Maps[static_cast<size_t>(i)];
    map.DF1 = degreesOfFreedom(parameters.p1);
    map.DF2 = degreesOfFreedom(parameters.p2);
  }

  if (!writeSMPFile(model)) {
    ktLogText(formatText(failureFormat(Failure::FileNotSaved), "SMP", model.FileName.c_str()));
    return false;
  }
  ktLogText(formatText("SMP saved as:\n%s", model.FileName.c_str()));
  if (printToLogtab) reportSMPHeader(model, false, true);
  if (!openInHost) return true;

  if (!smpFileToHost(model)) return false;
  // The file is already saved, so a refused load is shown to the user but the import still counts
  // as done.
  if (ktLoadSMPsToCurrentSRF(model.FileName.c_str()) == 0) {
    ktMessageBox(failureFormat(Failure::MapsNotLoaded));
  }
  return true;
}

}  // namespace varnel

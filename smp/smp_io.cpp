/*
 * Moves surface-map models between files, the host and the caller, and tells the user when a
 * transfer fails. Decoding and encoding are left to the codec; the code here picks the channel for
 * each failure and marks a model that could not be had.
 */
#include "smp/smp_io.h"

#include "core/failure_texts.h"
#include "core/output_naming.h"
#include "hostapi/host_callbacks.h"
#include "hostapi/report_output.h"
#include "smp/smp_codec.h"
#include "smp/smp_host.h"

namespace varnel {
bool readSMPFile(const std::string& path, SMPFile& model) {
  switch (decodeSMPFile(path, model)) {
    case SMPReadStatus::Ok:
      return true;
    case SMPReadStatus::CannotOpen:
      ktMessageBox(failureFormat(Failure::FileNotAccessible));
      return false;
    case SMPReadStatus::DataError:
      ktLogText(failureFormat(Failure::MapValuesUnreadable));
      return false;
    // Leaves the switch for the message after it, which goes to the process output rather than to
    // a box or the log.
    case SMPReadStatus::FileError:
      break;
  }
  tellProcessOutput("Error while reading SMP file");
  return false;
}

bool writeSMPFile(const SMPFile& model) {
  if (encodeSMPFile(model, nameWithSuffix(model.FileName, ".smp"))) return true;
  tellWriteFailure("SMP");
  return false;
}

SMPFile obtainSMPFile(const std::string& path, bool fromFile) {
  SMPFile model;
  bool obtained = false;
  if (fromFile) {
    obtained = readSMPFile(path, model);
  } else {
    HostSMPList record{};
    // A nonzero answer alone is not enough: the conversion can still mark the model NotObtained.
    if (ktGetSMPsOfCurrentSRF(&record) != 0) {
      model = smpFileFromHost(record);
      obtained = !model.NotObtained;
    }
  }
  if (!obtained) {
    model.FileVersion = kSMPNotObtained;
    model.NotObtained = true;
    ktLogText(failureFormat(Failure::MapsNotRead));
  }
  return model;
}

}  // namespace varnel

/*
 * Obtains a time course from an .mtc file or from the host's memory. A reader's own message, where
 * it has one, comes first; obtainMTCFile then logs a general line and marks the model, so callers
 * test NotObtained whatever the source was.
 */
#include "mtc/mtc_io.h"

#include "core/failure_texts.h"
#include "hostapi/host_callbacks.h"
#include "mtc/mtc_codec.h"
#include "mtc/mtc_host.h"

namespace varnel {

bool readMTCFile(const std::string& path, MTCFile& model) {
  switch (decodeMTCFile(path, model)) {
    case MTCReadStatus::Ok:
      return true;
    case MTCReadStatus::CannotOpen:
      ktMessageBox(failureFormat(Failure::FileNotAccessible));
      return false;
    case MTCReadStatus::UnsupportedVersion:
      // The obtain step's line says it.
      return false;
    case MTCReadStatus::Unreadable:
      break;
  }
  ktLogText(formatText(failureFormat(Failure::HostFileUnreadable), ".mtc"));
  return false;
}

MTCFile obtainMTCFile(const std::string& path, bool fromFile) {
  MTCFile model;
  bool obtained = false;
  if (fromFile) {
    obtained = readMTCFile(path, model);
  } else {
    HostMTC record{};
    float** table = ktGetMTCOfCurrentSRF(&record);
    if (table == nullptr) {
      ktLogText(failureFormat(Failure::NoTimeCourseInMemory));
    } else {
      model = mtcFileViewOfHost(record, table);
      obtained = !model.NotObtained;
      // The model made from the host's record has no version set; it takes 1, the highest the file
      // reader accepts.
      if (obtained) model.FileVersion = 1;
    }
  }
  if (!obtained) {
    model.FileVersion = kMTCNotObtained;
    model.NotObtained = true;
    ktLogText(failureFormat(Failure::TimeCourseNotRead));
  }
  return model;
}

}  // namespace varnel

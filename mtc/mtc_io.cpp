#include "mtc/mtc_io.h"

#include "hostapi/host_callbacks.h"
#include "mtc/mtc_codec.h"
#include "mtc/mtc_host.h"

namespace varnel {

bool readMTCFile(const std::string& path, MTCFile& model) {
  switch (decodeMTCFile(path, model)) {
    case MTCReadStatus::Ok:
      return true;
    case MTCReadStatus::CannotOpen:
      ktMessageBox("File could not be accessed.\nPlease check if it is opened in other programs.");
      return false;
    case MTCReadStatus::UnsupportedVersion:
      // The obtain step's line says it.
      return false;
    case MTCReadStatus::Unreadable:
      break;
  }
  ktLogText("Error while reading *.mtc file.");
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
      ktLogText(
          "Could not get current mesh time course (MTC).\nPlease select the option 'Load in "
          "memory' when linking the MTC.");
    } else {
      model = mtcFileViewOfHost(record, table);
      obtained = !model.NotObtained;
      if (obtained) model.FileVersion = 1;
    }
  }
  if (!obtained) {
    model.FileVersion = kMTCNotObtained;
    model.NotObtained = true;
    ktLogText("Reading of mesh time course (MTC) file did not succeed.");
  }
  return model;
}

}  // namespace varnel

#include "smp/smp_io.h"

#include <cstdio>

#include "core/output_naming.h"
#include "hostapi/host_callbacks.h"
#include "smp/smp_codec.h"

namespace varnel {
namespace {

// Low-level read and write failures go to the process's own output, not the host log.
void tellProcessOutput(const char* line) {
  std::fputs(line, stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

}  // namespace

bool readSMPFile(const std::string& path, SMPFile& model) {
  switch (decodeSMPFile(path, model)) {
    case SMPReadStatus::Ok:
      return true;
    case SMPReadStatus::CannotOpen:
      ktMessageBox("File could not be accessed.\nPlease check if it is opened in other programs.");
      return false;
    case SMPReadStatus::DataError:
      ktLogText("Error while reading SMP data");
      return false;
    case SMPReadStatus::FileError:
      break;
  }
  tellProcessOutput("Error while reading SMP file");
  return false;
}

bool writeSMPFile(const SMPFile& model) {
  if (encodeSMPFile(model, nameWithSuffix(model.FileName, ".smp"))) return true;
  tellProcessOutput("Error while writing SMP file");
  return false;
}

}  // namespace varnel

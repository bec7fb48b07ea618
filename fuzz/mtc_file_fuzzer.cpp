// Every input is an .mtc file a user picks. Read as the plug-in reads one, it
// must be refused with a message or give a model that the writer writes and
// the reader reads back to the same header and values.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "fuzz/fuzz_support.h"
#include "host/stand_in/ardanis_host.h"
#include "mtc/mtc_codec.h"
#include "mtc/mtc_io.h"
#include "mtc/mtc_report.h"

using namespace varnel;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::startFuzzHost();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ardanis::resetHost();
  const std::string input = fuzz::workPath("input.mtc");
  fuzz::writeBytes(input, data, size);
  MTCFile model;
  if (readMTCFile(input, model)) {
    reportMTCHeader(model, false, true);
    const std::string copy = fuzz::workPath("copy.mtc");
    MTCFile back;
    if (!encodeMTCFile(model, copy) || decodeMTCFile(copy, back) != MTCReadStatus::Ok) {
      fuzz::fuzzFailure("a time course that reads does not write and read back");
    }
    back.FileName = model.FileName;
    const bool sameData =
        back.Data.size() == model.Data.size() &&
        (model.Data.empty() ||
         std::memcmp(back.Data.data(), model.Data.data(), model.Data.size() * sizeof(float)) == 0);
    if (composeMTCHeader(back) != composeMTCHeader(model) || !sameData) {
      fuzz::fuzzFailure("the time course read back is not the one written");
    }
  }
  fuzz::clearWorkFolder();
  ardanis::resetHost();
  return 0;
}

// Every input is an .smp file a user picks, of any version. Read as the
// plug-in reads one, it must be refused with a message or give maps that the
// writer (always the latest version) writes and the reader reads back alike.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "fuzz/fuzz_support.h"
#include "host/stand_in/ardanis_host.h"
#include "smp/smp_codec.h"
#include "smp/smp_io.h"
#include "smp/smp_report.h"

using namespace varnel;

namespace {

bool sameValues(const SMPFile& a, const SMPFile& b) {
  if (a.Maps.size() != b.Maps.size()) return false;
  for (size_t i = 0; i < a.Maps.size(); ++i) {
    const auto& x = a.Maps[i].Data;
    const auto& y = b.Maps[i].Data;
    if (x.size() != y.size() ||
        (x.size() > 0 && std::memcmp(x.data(), y.data(), x.size() * sizeof(float)) != 0)) {
      return false;
    }
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::startFuzzHost();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ardanis::resetHost();
  const std::string input = fuzz::workPath("input.smp");
  fuzz::writeBytes(input, data, size);
  SMPFile model;
  if (readSMPFile(input, model)) {
    reportSMPHeader(model, false, true);
    // Fields of later versions are zero in a model of an earlier one, so the
    // latest layout holds every model.
    model.FileVersion = kSMPWrittenVersion;
    const std::string copy = fuzz::workPath("copy.smp");
    SMPFile back;
    if (!encodeSMPFile(model, copy) || decodeSMPFile(copy, back) != SMPReadStatus::Ok) {
      fuzz::fuzzFailure("maps that read do not write and read back");
    }
    back.FileName = model.FileName;
    if (composeSMPHeader(back) != composeSMPHeader(model) || !sameValues(back, model)) {
      fuzz::fuzzFailure("the maps read back are not the ones written");
    }
  }
  fuzz::clearWorkFolder();
  ardanis::resetHost();
  return 0;
}

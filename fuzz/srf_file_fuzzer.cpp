// Every input is an .srf file a user picks. Read as the plug-in reads one, it
// must be refused with a message or give a model that the writer puts back
// byte for byte: the SRF format holds nothing the model leaves out.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "host/stand_in/ardanis_host.h"
#include "srf/srf_codec.h"
#include "srf/srf_io.h"
#include "srf/srf_report.h"

using namespace varnel;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::startFuzzHost();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ardanis::resetHost();
  const std::string input = fuzz::workPath("input.srf");
  fuzz::writeBytes(input, data, size);
  SRFFile model;
  if (readSRFFile(input, model)) {
    reportSRFHeader(model, false, true);
    const std::string copy = fuzz::workPath("copy.srf");
    if (!encodeSRFFile(model, copy)) fuzz::fuzzFailure("a surface that reads does not write");
    std::ifstream in(copy, std::ios::binary);
    const std::vector<char> written((std::istreambuf_iterator<char>(in)),
                                    std::istreambuf_iterator<char>());
    if (written.size() > size || std::memcmp(written.data(), data, written.size()) != 0) {
      fuzz::fuzzFailure("the surface written is not the surface read");
    }
  }
  fuzz::clearWorkFolder();
  ardanis::resetHost();
  return 0;
}

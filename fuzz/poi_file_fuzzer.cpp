// Every input is a .poi file a user picks. Read as the plug-in reads one, it
// must be refused with a message or give patches that the writer writes and
// the reader reads back alike. The writer turns control characters into
// blanks, so texts are compared from the second reading on; the mesh file's
// name comes back inside the quotes the writer puts round it, so it is left
// out.
#include <cstddef>
#include <cstdint>

#include "fuzz/fuzz_support.h"
#include "host/stand_in/ardanis_host.h"
#include "poi/poi_codec.h"
#include "poi/poi_io.h"
#include "poi/poi_report.h"

using namespace varnel;

namespace {

bool sameVertices(const POIFile& a, const POIFile& b) {
  if (a.Records.size() != b.Records.size()) return false;
  for (size_t i = 0; i < a.Records.size(); ++i) {
    if (a.Records[i].Vertices.values() != b.Records[i].Vertices.values()) return false;
  }
  return true;
}

POIFile writtenAndReadBack(const POIFile& model, const std::string& path) {
  POIFile back;
  if (!encodePOIFile(model, path) || !decodePOIFile(path, back)) {
    fuzz::fuzzFailure("patches that read do not write and read back");
  }
  back.FileName = model.FileName;
  back.FromMeshFile = model.FromMeshFile;
  return back;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::startFuzzHost();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ardanis::resetHost();
  const std::string input = fuzz::workPath("input.poi");
  fuzz::writeBytes(input, data, size);
  POIFile model;
  if (readPOIFile(input, model)) {
    reportPOIHeader(model, false, true);
    const POIFile once = writtenAndReadBack(model, fuzz::workPath("once.poi"));
    const POIFile twice = writtenAndReadBack(once, fuzz::workPath("twice.poi"));
    if (once.NrOfPOIs != model.NrOfPOIs || !sameVertices(once, model) ||
        composePOIHeader(twice) != composePOIHeader(once) || !sameVertices(twice, once)) {
      fuzz::fuzzFailure("the patches read back are not the ones written");
    }
  }
  fuzz::clearWorkFolder();
  ardanis::resetHost();
  return 0;
}

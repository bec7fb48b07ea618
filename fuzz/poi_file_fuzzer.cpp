// Every input is a .poi file a user picks. Read as the plug-in reads one, it
// must be refused with a message or give patches that the writer either
// refuses, writing nothing, for a text it could not give back, or writes and
// the reader reads back alike; an empty mesh file name comes back as the two
// quotes the file holds for it.
#include <cstddef>
#include <cstdint>
#include <filesystem>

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

// False when the writer refuses the model, as it must then, with nothing written.
bool writtenAndReadBack(const POIFile& model, const std::string& path, POIFile& back) {
  if (!unwritablePOIText(model).empty()) {
    if (encodePOIFile(model, path) || std::filesystem::exists(path)) {
      fuzz::fuzzFailure("patches with an unwritable text were written");
    }
    return false;
  }
  if (!encodePOIFile(model, path) || !decodePOIFile(path, back)) {
    fuzz::fuzzFailure("patches that read do not write and read back");
  }
  back.FileName = model.FileName;
  if (model.FromMeshFile.empty() && back.FromMeshFile == "\"\"") back.FromMeshFile.clear();
  return true;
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
    POIFile back;
    if (writtenAndReadBack(model, fuzz::workPath("back.poi"), back) &&
        (composePOIHeader(back) != composePOIHeader(model) || !sameVertices(back, model))) {
      fuzz::fuzzFailure("the patches read back are not the ones written");
    }
  }
  fuzz::clearWorkFolder();
  ardanis::resetHost();
  return 0;
}

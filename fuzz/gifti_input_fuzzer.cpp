// Every input becomes a GIFTI file that a user picks: the import (with the
// same file as its colours file) and the header print read it as they read
// any file, through the check before gifticlib. A crash, a sanitizer report,
// a leak or a hang is a finding.
#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "gifti/gifti_reader.h"
#include "gifti/gifti_report.h"
#include "host/stand_in/ardanis_host.h"
#include "hostapi/host_callbacks.h"
#include "hostapi/module_lookup.h"
#include "plugin/import_dispatcher.h"

namespace {

std::string& workFolder() {
  static std::string folder;
  return folder;
}

void removeWorkFolder() {
  std::error_code error;
  std::filesystem::remove_all(workFolder(), error);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  varnel::setModuleLookup(nullptr);
  ardanis::resetHost();
  if (!varnel::bindHostCallbacks()) std::abort();
  char pattern[] = "/tmp/varnel-fuzz-XXXXXX";
  if (mkdtemp(pattern) == nullptr) std::abort();
  workFolder() = pattern;
  std::atexit(removeWorkFolder);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string gifti = workFolder() + "/input.surf.gii";
  std::FILE* file = std::fopen(gifti.c_str(), "wb");
  if (file == nullptr) std::abort();
  if (size > 0 && std::fwrite(data, 1, size, file) != size) std::abort();
  std::fclose(file);

  std::string problem;
  varnel::GiftiFileRead read;
  varnel::readGiftiFile(gifti, varnel::GiftiReadDepth::Data, read, problem);
  // A fresh host each time: what one input leaves there is freed before the
  // next, so libFuzzer's leak check only runs when something did leak.
  ardanis::resetHost();
  ardanis::queueFileAnswer(gifti);
  ardanis::queueFileAnswer(gifti);
  varnel::importFromGifti(2, true, true, false, true);
  varnel::printGiftiHeader(gifti, false, true);

  std::error_code error;
  std::filesystem::remove(workFolder() + "/input.surf.srf", error);
  ardanis::resetHost();
  return 0;
}

/*
 * Gives a harness its host and its scratch folder. startFuzzHost has to run first, since workPath
 * and clearWorkFolder rely on the folder name it stores. Failures in setup or writing abort
 * through fuzzFailure, while errors in removing files are ignored.
 */
#include "fuzz/fuzz_support.h"

#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "host/stand_in/ardanis_host.h"
#include "hostapi/host_callbacks.h"
#include "hostapi/module_lookup.h"

namespace varnel {
namespace fuzz {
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

void startFuzzHost() {
  setModuleLookup(nullptr);
  ardanis::resetHost();
  if (!bindHostCallbacks()) fuzzFailure("the stand-in host could not be bound");
  char pattern[] = "/tmp/varnel-fuzz-XXXXXX";
  if (mkdtemp(pattern) == nullptr) fuzzFailure("no folder for the harness");
  // Using the static string before atexit registers the removal means it is destroyed only after
  // removeWorkFolder has run.
  workFolder() = pattern;
  std::atexit(removeWorkFolder);
}

std::string workPath(const std::string& name) { return workFolder() + "/" + name; }

void writeBytes(const std::string& path, const uint8_t* data, size_t size) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) fuzzFailure("cannot create " + path);
  const bool written = size == 0 || std::fwrite(data, 1, size, file) == size;
  // fclose stands first so that the file is closed even after a short write; buffered bytes may
  // also fail only there.
  if (std::fclose(file) != 0 || !written) fuzzFailure("cannot write " + path);
}

void clearWorkFolder() {
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(workFolder(), error)) {
    std::filesystem::remove_all(entry.path(), error);
  }
}

void fuzzFailure(const std::string& what) {
  std::fprintf(stderr, "fuzz harness: %s\n", what.c_str());
  std::abort();
}

}  // namespace fuzz
}  // namespace varnel

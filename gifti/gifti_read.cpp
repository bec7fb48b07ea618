/*
 * Puts a guard and a log line around the reader's pass over a GIFTI file. Both public reads share
 * one helper and differ only in whether a visitor receives the arrays.
 */
#include "gifti/gifti_read.h"

#include <filesystem>
#include <system_error>

#include "core/failure_texts.h"
#include "core/text_format.h"

namespace varnel {

namespace {

bool readImage(const std::string& path, GiftiReadDepth depth, const GiftiArrayVisit* visit,
               GiftiFileRead& read, std::string& problem) {
  quietGiftiLibrary();
  problem.clear();
  // Clears what an earlier call left, so a refusal below does not return stale results.
  read = GiftiFileRead{};
  // Only a regular file is read at all: a FIFO would never end.
  std::error_code error;
  // Passing an error code makes a failed lookup return false instead of throwing, with `problem`
  // still empty.
  if (!std::filesystem::is_regular_file(path, error)) return false;
  std::string what;
  const bool sound = readGiftiPass(path, depth, visit, read, what);
  if (!sound) {
    problem = formatText(failureFormat(Failure::GiftiFileRefused), path.c_str(), what.c_str());
    return false;
  }
  return true;
}

}  // namespace

bool readGiftiImage(const std::string& path, GiftiReadDepth depth, GiftiFileRead& read,
                    std::string& problem) {
  return readImage(path, depth, nullptr, read, problem);
}

bool readGiftiImageArrayByArray(const std::string& path, const GiftiArrayVisit& visit,
                                GiftiFileRead& read, std::string& problem) {
  return readImage(path, GiftiReadDepth::Data, &visit, read, problem);
}

std::string unknownIntentLine(const std::string& path, const GiftiUnknownIntent& unknown) {
  // Array indices start at 0 but the message counts from 1, so index 0 is reported as array 1.
  return formatText(failureFormat(Failure::GiftiUnknownIntent), path.c_str(), unknown.array + 1,
                    unknown.name.c_str());
}

}  // namespace varnel

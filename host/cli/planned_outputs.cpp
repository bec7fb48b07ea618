/*
 * Works out, before a run starts, which files it will write for an input, and turns down names
 * that are too long or that two inputs would share. For an import the answer depends on the kind
 * found in the GIFTI skim, so skims stay in one map for the life of the process, failures
 * included. skimGiftiInputs fills that map ahead of time, and giftiSkimOf adds what is absent. The
 * map has no lock, so the pool threads fill slots of their own and leave the map to the calling
 * thread.
 */
#include "host/cli/planned_outputs.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <optional>
#include <system_error>

#ifndef _WIN32
#include <atomic>
#include <thread>
#endif

#include "core/file_kinds.h"
#include "core/output_naming.h"
#include "core/text_format.h"
#include "host/cli/host_kinds.h"

#ifndef _WIN32
#include <unistd.h>
#endif

namespace fs = std::filesystem;

namespace varnel_cli {
namespace {

// The longest file name the folder's file system takes.
size_t longestName(const fs::path& folder) {
#ifdef _WIN32
  static_cast<void>(folder);
  return 255;
#else
  // A bare file name has an empty parent path, which stands for the current folder. pathconf gives
  // -1 on failure or when there is no limit, and 255 is used then.
  const long longest = pathconf(folder.empty() ? "." : folder.c_str(), _PC_NAME_MAX);
  return longest > 0 ? static_cast<size_t>(longest) : 255;
#endif
}

// Makes different spellings of a path compare equal: in /data, both x.gii and a/../x.gii become
// /data/x.gii. It works on the text alone, so the file need not exist and symbolic links are not
// followed.
std::string key(const std::string& path) {
  std::error_code error;
  const fs::path absolute = fs::absolute(path, error);
  return (error ? fs::path(path) : absolute).lexically_normal().string();
}

using SkimCache = std::map<std::string, std::optional<varnel::GiftiSkim>>;

SkimCache& skimCache() {
  static SkimCache skims;
  return skims;
}

std::optional<varnel::GiftiSkim> skimmed(const std::string& input) {
  varnel::GiftiSkim skim;
  std::string problem;
  if (!varnel::skimGiftiFile(input, skim, problem)) return std::nullopt;
  return skim;
}

}  // namespace

// The pointer stays valid because std::map does not move its entries and nothing here erases them.
// A failed skim is kept as an empty optional, so the file is not read again.
const varnel::GiftiSkim* giftiSkimOf(const std::string& input) {
  SkimCache& skims = skimCache();
  auto found = skims.find(input);
  if (found == skims.end()) found = skims.emplace(input, skimmed(input)).first;
  return found->second ? &*found->second : nullptr;
}

void skimGiftiInputs(const std::vector<std::string>& inputs, size_t threads) {
  std::vector<std::string> wanted;
  for (const std::string& input : inputs) {
    const varnel::FileKindNames& gifti = varnel::fileKind(varnel::kGiftiFileType);
    if (varnel::endsWithIgnoringCase(input, gifti.extension) && skimCache().count(input) == 0 &&
        std::find(wanted.begin(), wanted.end(), input) == wanted.end()) {
      wanted.push_back(input);
    }
  }
  // Sized before any thread starts, so the vector never reallocates under them and each thread
  // writes only to elements it has taken.
  std::vector<std::optional<varnel::GiftiSkim>> skims(wanted.size());
#ifdef _WIN32
  static_cast<void>(threads);
  for (size_t i = 0; i < wanted.size(); ++i) skims[i] = skimmed(wanted[i]);
#else
  // Each thread takes the next input not yet taken.
  std::atomic<size_t> next{0};
  const auto work = [&] {
    for (size_t i = next++; i < wanted.size(); i = next++) skims[i] = skimmed(wanted[i]);
  };
  std::vector<std::thread> pool;
  const size_t count = std::min(threads, wanted.size());
  // Counts from 1 because the calling thread works too: 4 threads for 10 inputs start three more,
  // and 0 or 1 start none.
  for (size_t t = 1; t < count; ++t) pool.emplace_back(work);
  work();
  // The skims may be moved out only after every join, and destroying a thread that is still
  // joinable would end the process.
  for (std::thread& thread : pool) thread.join();
#endif
  for (size_t i = 0; i < wanted.size(); ++i) skimCache().emplace(wanted[i], std::move(skims[i]));
}

std::vector<std::string> plannedOutputs(const Options& o, int fileTypeId, const std::string& input,
                                        const std::string& folder) {
  std::vector<std::string> outputs;
  switch (o.command) {
    case Command::Print:
      if (o.toFile) outputs.push_back(varnel::nameInFolder(input, varnel::kReportSuffix, folder));
      break;
    case Command::Export: {
      const varnel::FileKindNames* kind = varnel::fileKindNames(fileTypeId);
      if (kind == nullptr) break;
      // The colours go first, as the export writes them.
      const HostKindRow* row = hostKindRow(fileTypeId);
      if (row != nullptr && row->exportColoursSuffix != nullptr && o.exportColors)
        outputs.push_back(varnel::nameInFolder(input, row->exportColoursSuffix, folder));
      // The user's suffix replaces the kind's own only for kinds exported as time series, and only
      // when it is not empty.
      const bool ownSuffix =
          row != nullptr && row->exportIsTimeSeries && !o.timeSeriesSuffix.empty();
      outputs.push_back(varnel::nameInFolder(
          input, ownSuffix ? o.timeSeriesSuffix.c_str() : kind->giftiSuffix, folder));
      break;
    }
    case Command::Import: {
      // The structure alone: no data are read or checked for this.
      const varnel::GiftiSkim* skim = giftiSkimOf(input);
      if (skim == nullptr) break;
      const varnel::FileKindNames* kind = varnel::fileKindNames(static_cast<int>(skim->kind));
      if (kind != nullptr) outputs.push_back(varnel::nameInFolder(input, kind->extension, folder));
      break;
    }
    case Command::Help:
    case Command::Version:
    case Command::Info:
    case Command::Exec:
    case Command::Show:
    case Command::View:
      break;
  }
  return outputs;
}

// Measures the last path component in bytes, not characters, so an accented letter in UTF-8 counts
// as two or more. With a limit of 255, a name of 255 bytes passes and one of 256 does not.
std::string outputNameProblem(const std::string& output) {
  const fs::path path(output);
  const std::string name = path.filename().string();
  const size_t longest = longestName(path.parent_path());
  if (name.size() > longest) {
    return "its output " + output + " would have a name of " + std::to_string(name.size()) +
           " bytes, longer than the file system takes (" + std::to_string(longest) +
           "): use a shorter name";
  }
  return "";
}

// Checks all outputs before entering any, so an input that is turned down claims nothing and its
// other names stay free for later inputs.
std::string OutputClaims::claim(const std::string& input, const std::vector<std::string>& outputs) {
  for (const std::string& output : outputs) {
    const std::string k = key(output);
    for (const Claim& c : claims_) {
      if (c.key != k) continue;
      return "its output " + output + " is also the output of " + c.input +
             ", which this command writes first; it is not written twice";
    }
  }
  for (const std::string& output : outputs) claims_.push_back({key(output), input});
  return "";
}

}  // namespace varnel_cli

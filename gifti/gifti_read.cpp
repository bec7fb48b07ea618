#include "gifti/gifti_read.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "core/binary_file.h"
#include "core/text_format.h"
#include "gifti/gifti_attribute_fixes.h"
#include "gifti/gifti_file_check.h"

namespace varnel {
namespace {

// Removes the fixed copy once gifticlib has read it.
class TemporaryCopy {
 public:
  TemporaryCopy()
      : path_(temporaryPathBeside(
            (std::filesystem::temp_directory_path(error_) / "copy.gii").string())) {}
  ~TemporaryCopy() { std::remove(path_.c_str()); }
  TemporaryCopy(const TemporaryCopy&) = delete;
  TemporaryCopy& operator=(const TemporaryCopy&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::error_code error_;
  std::string path_;
};

// The names as the file gives them, not as gifticlib was made to read them.
void restoreExternalNames(gifti_image& image, const AttributeFixes& fixes) {
  for (const auto& [array, name] : fixes.externalNames) {
    if (array >= image.numDA || image.darray[array] == nullptr) continue;
    giiDataArray& da = *image.darray[array];
    std::free(da.ext_fname);
    da.ext_fname = gifti_strdup(name.c_str());
  }
}

// gifticlib reads external data even for the header alone, but does not
// say when it could not: every external file must hold what its array needs.
bool externalDataReadable(const gifti_image& image, const std::string& path, std::string& what) {
  for (int i = 0; i < image.numDA && image.darray != nullptr; ++i) {
    const giiDataArray* da = image.darray[i];
    if (da == nullptr || da->encoding != GIFTI_ENCODING_EXTBIN) continue;
    const std::string name = da->ext_fname != nullptr ? da->ext_fname : "";
    const std::string resolved = name.empty() ? name : resolveExternalFileName(path, name);
    std::error_code error;
    const bool regular = !name.empty() && std::filesystem::is_regular_file(resolved, error);
    const uintmax_t size = regular ? std::filesystem::file_size(resolved, error) : 0;
    const uintmax_t values = da->nvals > 0 ? static_cast<uintmax_t>(da->nvals) : 0;
    const uintmax_t width = da->nbyper > 0 ? static_cast<uintmax_t>(da->nbyper) : 1;
    const uintmax_t offset = da->ext_offset > 0 ? static_cast<uintmax_t>(da->ext_offset) : 0;
    const bool enough = regular && !error && da->ext_offset >= 0 && offset <= size &&
                        values <= (size - offset) / width;
    if (!enough || !std::ifstream(resolved, std::ios::binary)) {
      what = formatText("DataArray %d: its external data file %s cannot be read", i + 1,
                        name.empty() ? "(none named)" : resolved.c_str());
      return false;
    }
  }
  return true;
}

}  // namespace

GiftiImagePtr readGiftiImage(const std::string& path, bool withData, std::string& problem) {
  quietGiftiLibrary();
  problem.clear();
  // Only a regular file is read at all: a FIFO would never end.
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) return nullptr;
  std::string what;
  if (!checkGiftiFile(path, what)) {
    problem = formatText("GIFTI file %s, %s", path.c_str(), what.c_str());
    return nullptr;
  }
  AttributeFixes fixes;
  if (!findAttributeFixes(path, fixes, what)) {
    problem = formatText("GIFTI file %s, %s", path.c_str(), what.c_str());
    return nullptr;
  }
  GiftiImagePtr image;
  if (fixes.replacements.empty()) {
    image.reset(gifti_read_image(path.c_str(), withData ? 1 : 0));
  } else {
    const TemporaryCopy copy;
    if (!writeFixedCopy(path, fixes, copy.path())) {
      problem = formatText("GIFTI file %s, no copy of it to read could be written to %s",
                           path.c_str(), copy.path().c_str());
      return nullptr;
    }
    image.reset(gifti_read_image(copy.path().c_str(), withData ? 1 : 0));
  }
  if (!image) return nullptr;
  restoreExternalNames(*image, fixes);
  if (!externalDataReadable(*image, path, what)) {
    problem = formatText("GIFTI file %s, %s", path.c_str(), what.c_str());
    return nullptr;
  }
  return image;
}

}  // namespace varnel

#include "gifti/gifti_external_data.h"

#include <cstdio>
#include <memory>
#include <system_error>

#include "core/text_format.h"

namespace varnel {

namespace fs = std::filesystem;

namespace {

struct FileCloser {
  void operator()(std::FILE* file) const {
    if (file != nullptr) std::fclose(file);
  }
};

// By its wide-character name on Windows, where the narrow one is in the
// code page and cannot name every file.
std::FILE* openForReading(const fs::path& path) {
#ifdef _WIN32
  return _wfopen(path.c_str(), L"rb");
#else
  return std::fopen(path.c_str(), "rb");
#endif
}

}  // namespace

std::string shownPath(const fs::path& path) {
#ifdef _WIN32
  try {
    return path.string();
  } catch (...) {
    return path.u8string();
  }
#else
  return path.string();
#endif
}

bool externalDataPath(const std::string& giftiPath, const std::string& externalFileName,
                      fs::path& path, std::string& problem) {
  fs::path name;
  try {
    name = fs::u8path(externalFileName);
  } catch (...) {
    name.clear();
  }
  bool inside = !name.empty() && !name.has_root_name() && !name.has_root_directory();
  for (const fs::path& part : name) inside = inside && part != "..";
  if (!inside) {
    problem = formatText(
        "external data file name \"%s\" leads out of the folder of the GIFTI file; put the data "
        "file beside the .gii file and give its name relative to it",
        externalFileName.c_str());
    return false;
  }
  path = fs::path(giftiPath).parent_path() / name;
  return true;
}

bool checkExternalData(const fs::path& path, long long offset, long long bytes,
                       std::string& problem) {
  const std::string shown = shownPath(path);
  std::error_code error;
  const fs::file_status status = fs::status(path, error);
  if (!fs::exists(status)) {
    problem = formatText("external data file %s is missing", shown.c_str());
    return false;
  }
  if (!fs::is_regular_file(status)) {
    problem = formatText("external data file %s is not a regular file", shown.c_str());
    return false;
  }
  const auto size = fs::file_size(path, error);
  if (error) {
    problem = formatText("external data file %s cannot be read", shown.c_str());
    return false;
  }
  const unsigned long long have = size;
  const bool enough =
      have >= static_cast<unsigned long long>(offset) &&
      have - static_cast<unsigned long long>(offset) >= static_cast<unsigned long long>(bytes);
  if (!enough) {
    problem =
        formatText("external data file %s holds %llu bytes, too few for %lld from offset %lld",
                   shown.c_str(), have, bytes, offset);
    return false;
  }
  return true;
}

bool readExternalData(const fs::path& path, long long offset, GiftiDataBuffer& out,
                      std::string& problem) {
  const std::string shown = shownPath(path);
  std::unique_ptr<std::FILE, FileCloser> file(openForReading(path));
  bool read = file != nullptr;
#ifdef _WIN32
  read = read && _fseeki64(file.get(), offset, SEEK_SET) == 0;
#else
  read = read && fseeko(file.get(), static_cast<off_t>(offset), SEEK_SET) == 0;
#endif
  // The size was checked to hold the bytes: they are read into place at once.
  if (read && out.size() < out.limit()) {
    if (!out.reserve(out.limit() - out.size())) {
      problem = "no memory for the data";
      return false;
    }
    while (read && out.size() < out.limit()) {
      const size_t got = std::fread(out.end(), 1, out.limit() - out.size(), file.get());
      out.grow(got);
      read = got > 0;
    }
  }
  if (!read) {
    problem = formatText("external data file %s cannot be read", shown.c_str());
    return false;
  }
  return true;
}

}  // namespace varnel

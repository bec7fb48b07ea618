/*
 * Finds, checks and reads the separate files that hold array data outside the GIFTI file.
 * externalDataPath first turns the name in the XML into a path within the GIFTI file's folder;
 * ExternalDataFiles then opens that path, compares the file's size with what the array needs and
 * reads the bytes into the buffer. The last opened file is kept, so consecutive arrays in one file
 * share a single open and its checks. Failures come back as false with a message in problem.
 */
#include "gifti/gifti_external_data.h"

#include <cstdio>

#include "core/text_format.h"
#include "gifti/external_data_place.h"
#include "gifti/gifti_refusals.h"

namespace varnel {

namespace fs = std::filesystem;

std::string shownPath(const fs::path& path) {
#ifdef _WIN32
  // On Windows, string() converts to the narrow code page and can throw for a character that has
  // no place there; the UTF-8 form then serves the log.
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
  // Conversion can throw on malformed UTF-8; the name is then left empty, which the test below
  // refuses.
  try {
    name = fs::u8path(externalFileName);
  } catch (...) {
    name.clear();
  }
  // Both root tests are needed: on Windows "C:data.bin" has a root name but no root directory, and
  // "\data.bin" the reverse.
  bool inside = !name.empty() && !name.has_root_name() && !name.has_root_directory();
  // Whole components are compared, so "a/../b.bin" is refused although it would stay inside, while
  // "a..b.bin" passes.
  for (const fs::path& part : name) inside = inside && part != "..";
  if (!inside) {
    problem =
        formatText(refusalFormat(GiftiRefusal::ExternalNameOutside), externalFileName.c_str());
    return false;
  }
  path = fs::path(giftiPath).parent_path() / name;
  return true;
}

namespace {

// Opens the data file where it may lie; false with `problem` saying why not.
bool openChecked(const std::string& giftiPath, const fs::path& path, OpenedExternalData& opened,
                 std::string& problem) {
  const std::string shown = shownPath(path);
  switch (openExternalData(giftiPath, path, opened)) {
    case ExternalOpen::Opened:
      return true;
    case ExternalOpen::Missing:
      problem = formatText(refusalFormat(GiftiRefusal::ExternalMissing), shown.c_str());
      break;
    case ExternalOpen::NotRegular:
      problem = formatText(refusalFormat(GiftiRefusal::ExternalNotRegular), shown.c_str());
      break;
    case ExternalOpen::Unreadable:
      problem = formatText(refusalFormat(GiftiRefusal::ExternalCannotBeRead), shown.c_str());
      break;
    case ExternalOpen::Changed:
      problem = formatText(refusalFormat(GiftiRefusal::ExternalChanged), shown.c_str());
      break;
    case ExternalOpen::Outside:
      // Names the place the path really leads to as well, since the path alone would look fine to
      // the user.
      problem = formatText(refusalFormat(GiftiRefusal::ExternalLinkOutside), shown.c_str(),
                           shownPath(opened.leadsTo).c_str());
      break;
  }
  return false;
}

}  // namespace

bool ExternalDataFiles::open(const fs::path& path, std::string& problem) {
  if (opened_.file && path_ == path) return true;
  // Drops the earlier file and its path before trying the new one, so a failed open cannot leave
  // the old path matching.
  opened_ = OpenedExternalData();
  path_.clear();
  if (!openChecked(giftiPath_, path, opened_, problem)) {
    opened_ = OpenedExternalData();
    return false;
  }
  path_ = path;
  return true;
}

bool ExternalDataFiles::check(const fs::path& path, long long offset, long long bytes,
                              std::string& problem) {
  if (!open(path, problem)) return false;
  // Subtracts after comparing, as offset plus bytes could overflow. With 1000 bytes in the file
  // and 800 needed, offset 200 passes and 201 leaves 799, too few. A negative offset or length
  // turns into a huge unsigned number and fails.
  const unsigned long long have = opened_.size;
  const bool enough =
      have >= static_cast<unsigned long long>(offset) &&
      have - static_cast<unsigned long long>(offset) >= static_cast<unsigned long long>(bytes);
  if (!enough) {
    problem = formatText(refusalFormat(GiftiRefusal::ExternalTooShort), shownPath(path).c_str(),
                         have, bytes, offset);
    return false;
  }
  return true;
}

// Expects an empty buffer whose limit is the array's byte size: the limit is both the amount
// checked and the amount read.
bool ExternalDataFiles::read(const fs::path& path, long long offset, GiftiDataBuffer& out,
                             std::string& problem) {
  // The file stays open between arrays with its position wherever the last read ended, hence the
  // seek after this check.
  if (!check(path, offset, static_cast<long long>(out.limit()), problem)) return false;
  std::FILE* file = opened_.file.get();
  bool read = true;
#ifdef _WIN32
  read = read && _fseeki64(file, offset, SEEK_SET) == 0;
#else
  read = read && fseeko(file, static_cast<off_t>(offset), SEEK_SET) == 0;
#endif
  // The size was checked to hold the bytes: they are read into place at once.
  if (read && out.size() < out.limit()) {
    if (!out.reserve(out.limit() - out.size())) {
      problem = refusalFormat(GiftiRefusal::NoMemoryForData);
      return false;
    }
    // fread may return fewer bytes than asked, so it is repeated; getting none before the limit
    // means an error or a file that has shrunk, and fails.
    while (read && out.size() < out.limit()) {
      const size_t got = std::fread(out.end(), 1, out.limit() - out.size(), file);
      out.grow(got);
      read = got > 0;
    }
  }
  if (!read) {
    problem =
        formatText(refusalFormat(GiftiRefusal::ExternalCannotBeRead), shownPath(path).c_str());
    return false;
  }
  return true;
}

}  // namespace varnel

/*
 * Opens an external data file first and judges it afterwards, so that the answer concerns the file
 * held open and not whatever its name may point to a moment later. Each platform's
 * openExternalData turns the open file into a path with links followed, and compares it with
 * places worked out afresh from the .gii path on each call. The comparison goes part by part along
 * resolved paths, so both sides must be resolved before they meet. The handle or descriptor passes
 * to out.file as the last step; earlier refusals close it themselves.
 */
#include "gifti/external_data_place.h"

#include <fstream>
#include <system_error>
#include <vector>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cwctype>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#endif

namespace varnel {

namespace fs = std::filesystem;

namespace {

#ifdef _WIN32
// The path of an open handle, every reparse point followed.
bool finalPath(HANDLE handle, fs::path& out) {
  std::vector<wchar_t> buffer(512);
  for (;;) {
    // On success the call returns the length without the closing null, which is below the buffer
    // size. When the buffer is too small it returns the size needed, so the loop grows the buffer
    // and asks again.
    const DWORD length =
        GetFinalPathNameByHandleW(handle, buffer.data(), static_cast<DWORD>(buffer.size()),
                                  FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
    if (length == 0) return false;
    if (length < buffer.size()) {
      // Without the long-path prefix, as a path is shown and given.
      std::wstring path(buffer.data(), length);
      if (path.rfind(L"\\\\?\\UNC\\", 0) == 0) {
        // The prefix has 8 characters and the cut is at 7, which keeps its last backslash:
        // \\?\UNC\server\share becomes \\server\share.
        path = L"\\" + path.substr(7);
      } else if (path.rfind(L"\\\\?\\", 0) == 0) {
        path = path.substr(4);
      }
      out = fs::path(path);
      return true;
    }
    buffer.resize(length + 1);
  }
}

bool resolved(const fs::path& path, fs::path& out) {
  // Backup semantics are what let CreateFileW open a folder, and the places compared against are
  // folders.
  const HANDLE handle = CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return false;
  const bool found = finalPath(handle, out);
  CloseHandle(handle);
  return found;
}

bool samePart(const fs::path& a, const fs::path& b) {
  const std::wstring& x = a.native();
  const std::wstring& y = b.native();
  if (x.size() != y.size()) return false;
  for (size_t i = 0; i < x.size(); ++i) {
    // Parts that differ only in case count as the same, as Windows file names usually do.
    if (std::towupper(x[i]) != std::towupper(y[i])) return false;
  }
  return true;
}
#else
bool resolved(const fs::path& path, fs::path& out) {
  char* real = realpath(path.c_str(), nullptr);
  if (real == nullptr) return false;
  out = real;
  std::free(real);
  return true;
}

bool samePart(const fs::path& a, const fs::path& b) { return a == b; }
#endif

// Whether `file` lies below `folder`, both resolved.
bool inside(const fs::path& file, const fs::path& folder) {
  // Whole parts are compared, not characters, so /data/ab is not inside /data/a. For /data/a/x.bin
  // in /data/a the loop uses up "/", "data" and "a", and x.bin is left over, which gives true. The
  // folder itself leaves nothing over and gives false.
  auto at = file.begin();
  for (const fs::path& part : folder) {
    // A path ending in a separator yields an empty last part, which has no counterpart in the
    // file's path.
    if (part.empty()) continue;
    if (at == file.end() || !samePart(*at, part)) return false;
    ++at;
  }
  return at != file.end();
}

// The git folder a work tree's .git names: itself, or the "gitdir: " line of
// a .git file (as in submodules), relative to the work tree.
bool gitFolder(const fs::path& workTree, fs::path& out) {
  const fs::path dotGit = workTree / ".git";
  std::error_code error;
  // status follows links, so a .git that is a link to a folder counts as a folder. If it fails,
  // neither test below holds and the result is false.
  const fs::file_status status = fs::status(dotGit, error);
  if (fs::is_directory(status)) return resolved(dotGit, out);
  if (!fs::is_regular_file(status)) return false;
  std::ifstream in(dotGit, std::ios::binary);
  std::string line;
  std::getline(in, line);
  static const std::string kGitDir = "gitdir: ";
  if (line.compare(0, kGitDir.size(), kGitDir) != 0) return false;
  line.erase(0, kGitDir.size());
  while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
  fs::path named;
  try {
    // u8path may throw on text it cannot convert. The git folder is then taken as not found and
    // the exception goes no further.
    named = fs::u8path(line);
  } catch (...) {
    return false;
  }
  // With the work tree /w/sub, "gitdir: ../.git/modules/sub" resolves to /w/.git/modules/sub.
  return resolved(named.is_absolute() ? named : workTree / named, out);
}

// The places external data may lie in, resolved.
std::vector<fs::path> allowedPlaces(const std::string& giftiPath) {
  std::vector<fs::path> places;
  std::error_code error;
  const fs::path named = fs::absolute(fs::path(giftiPath), error).parent_path();
  fs::path folder;
  // With no resolved folder the list stays empty, and every file is then refused as outside.
  if (error || !resolved(named, folder)) return places;
  places.push_back(folder);
  // The nearest work tree above holds the folder.
  for (fs::path tree = folder;; tree = tree.parent_path()) {
    const fs::path dotGit = tree / ".git";
    // symlink_status sees the link itself, so even a .git link that leads nowhere marks the
    // nearest work tree.
    if (fs::exists(fs::symlink_status(dotGit, error))) {
      fs::path git, objects;
      if (gitFolder(tree, git) && resolved(git / "annex" / "objects", objects))
        places.push_back(objects);
      // The search ends at the first .git, whether or not it gave an object store: a repository
      // further out adds no place.
      break;
    }
    // The root is its own parent, so without this test the climb would not end.
    if (tree == tree.parent_path() || tree.parent_path().empty()) break;
  }
  return places;
}

bool insideAllowed(const std::string& giftiPath, const fs::path& file) {
  for (const fs::path& place : allowedPlaces(giftiPath)) {
    if (inside(file, place)) return true;
  }
  return false;
}

}  // namespace

#ifdef _WIN32
ExternalOpen openExternalData(const std::string& giftiPath, const fs::path& path,
                              OpenedExternalData& out) {
  const HANDLE handle = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) {
      return ExternalOpen::Missing;
    }
    // Without backup semantics CreateFileW refuses a folder as it refuses a file it may not read;
    // this second look tells the two apart.
    std::error_code ignored;
    return fs::is_directory(path, ignored) ? ExternalOpen::NotRegular : ExternalOpen::Unreadable;
  }
  BY_HANDLE_FILE_INFORMATION information;
  if (GetFileType(handle) != FILE_TYPE_DISK || !GetFileInformationByHandle(handle, &information) ||
      (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    CloseHandle(handle);
    return ExternalOpen::NotRegular;
  }
  out.size =
      (static_cast<unsigned long long>(information.nFileSizeHigh) << 32) | information.nFileSizeLow;
  // The path comes from the handle, not from the name given, so a link changed since the open has
  // no effect on the check below.
  if (!finalPath(handle, out.leadsTo)) {
    CloseHandle(handle);
    return ExternalOpen::Unreadable;
  }
  if (!insideAllowed(giftiPath, out.leadsTo)) {
    CloseHandle(handle);
    return ExternalOpen::Outside;
  }
  // On success the descriptor owns the handle, so from here on _close replaces CloseHandle; once
  // _fdopen succeeds, the stream owns both.
  const int descriptor = _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_RDONLY | _O_BINARY);
  if (descriptor < 0) {
    CloseHandle(handle);
    return ExternalOpen::Unreadable;
  }
  out.file.reset(_fdopen(descriptor, "rb"));
  if (out.file == nullptr) {
    _close(descriptor);
    return ExternalOpen::Unreadable;
  }
  return ExternalOpen::Opened;
}
#else
ExternalOpen openExternalData(const std::string& giftiPath, const fs::path& path,
                              OpenedExternalData& out) {
  // O_NONBLOCK makes opening a FIFO that has no writer return at once, so that the type check can
  // refuse it. O_NOCTTY keeps a terminal from becoming the controlling one.
  const int descriptor = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (descriptor < 0) {
    return errno == ENOENT || errno == ENOTDIR ? ExternalOpen::Missing : ExternalOpen::Unreadable;
  }
  // Closes the descriptor on each refusal until a stream owns it. size and leadsTo may already be
  // filled by then, so the result and not those fields tells whether the file was opened.
  auto fail = [descriptor](ExternalOpen why) {
    close(descriptor);
    return why;
  };
  struct stat opened;
  if (fstat(descriptor, &opened) != 0) return fail(ExternalOpen::Unreadable);
  if (!S_ISREG(opened.st_mode)) return fail(ExternalOpen::NotRegular);
  out.size = static_cast<unsigned long long>(opened.st_size);
  // Where the name leads now, and that it is the file opened.
  struct stat there;
  // Device and inode together identify a file. If the name was pointed elsewhere after the open,
  // the pair differs and the path found would describe another file.
  if (!resolved(path, out.leadsTo) || stat(out.leadsTo.c_str(), &there) != 0 ||
      there.st_dev != opened.st_dev || there.st_ino != opened.st_ino) {
    return fail(ExternalOpen::Changed);
  }
  if (!insideAllowed(giftiPath, out.leadsTo)) return fail(ExternalOpen::Outside);
  // Non-blocking mode was wanted for the open alone; it is cleared before the stream starts
  // reading.
  const int flags = fcntl(descriptor, F_GETFL);
  if (flags < 0 || fcntl(descriptor, F_SETFL, flags & ~O_NONBLOCK) != 0) {
    return fail(ExternalOpen::Unreadable);
  }
  out.file.reset(fdopen(descriptor, "rb"));
  if (out.file == nullptr) return fail(ExternalOpen::Unreadable);
  return ExternalOpen::Opened;
}
#endif

}  // namespace varnel

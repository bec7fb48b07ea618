/*
 * Takes a snapshot of a file's identity, size and last write time, and compares a later one with
 * it to tell whether the file was written in between. Windows and the other systems fill the same
 * fields in their own way. A missing path, a folder or a failed query gives the default stamp,
 * with exists false.
 */
#include "core/file_stamp.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/stat.h>
#endif

namespace varnel {

#ifdef _WIN32
FileStamp fileStamp(const std::string& path) {
  FileStamp stamp;
  // Attributes only, shared with any writer; a folder opens too, and is told apart below.
  HANDLE handle = CreateFileA(path.c_str(), FILE_READ_ATTRIBUTES,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return stamp;
  BY_HANDLE_FILE_INFORMATION info{};
  if (GetFileInformationByHandle(handle, &info) &&
      (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
    stamp.exists = true;
    stamp.device = info.dwVolumeSerialNumber;
    stamp.file = (static_cast<uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
    stamp.size = (static_cast<uint64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
    // 100-nanosecond ticks.
    stamp.modified =
        static_cast<int64_t>((static_cast<uint64_t>(info.ftLastWriteTime.dwHighDateTime) << 32) |
                             info.ftLastWriteTime.dwLowDateTime);
  }
  CloseHandle(handle);
  return stamp;
}
#else
FileStamp fileStamp(const std::string& path) {
  FileStamp stamp;
  struct stat info {};
  // stat follows symbolic links, so a link is stamped as the file it points to.
  if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return stamp;
  stamp.exists = true;
  stamp.device = static_cast<uint64_t>(info.st_dev);
  stamp.file = static_cast<uint64_t>(info.st_ino);
  stamp.size = static_cast<uint64_t>(info.st_size);
  // In nanoseconds, unlike the Windows ticks, so stamps compare only within one system: 2 s and 5
  // ns give 2000000005.
  stamp.modified = static_cast<int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
  return stamp;
}
#endif

bool writtenSince(const std::string& path, const FileStamp& before) {
  const FileStamp now = fileStamp(path);
  // A file that has since vanished counts as not written; one that appeared where there was none
  // counts as written.
  return now.exists && now != before;
}

}  // namespace varnel

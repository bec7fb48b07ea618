#include "host/cli/folder_locks.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <map>
#include <string>
#include <system_error>

#include "core/run_files.h"
#include "host/cli/removal_list.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <thread>
#endif

namespace fs = std::filesystem;

namespace varnel_cli {
namespace {

#ifdef _WIN32
using LockHandle = HANDLE;
const LockHandle kNoLock = INVALID_HANDLE_VALUE;

LockHandle takeLock(const fs::path& path) {
  for (int attempt = 0; attempt < 50; ++attempt) {
    HANDLE file = CreateFileA(path.string().c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                              OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE) return file;
    if (GetLastError() != ERROR_SHARING_VIOLATION) break;
    Sleep(20);
  }
  return kNoLock;
}

// Opens the lock of another run; a handle means that run is gone. The lock
// goes with the handle.
LockHandle lockOfGoneRun(const fs::path& path) {
  return CreateFileA(path.string().c_str(), GENERIC_READ | DELETE, 0, nullptr, OPEN_EXISTING,
                     FILE_FLAG_DELETE_ON_CLOSE, nullptr);
}
void releaseGoneLock(LockHandle lock, const fs::path&) { CloseHandle(lock); }
void releaseOwnLock(LockHandle lock, const fs::path& path) {
  CloseHandle(lock);
  DeleteFileA(path.string().c_str());
}
#else
using LockHandle = int;
const LockHandle kNoLock = -1;

bool samePathAsOpen(int fd, const fs::path& path) {
  struct stat open, named;
  return fstat(fd, &open) == 0 && stat(path.c_str(), &named) == 0 && open.st_dev == named.st_dev &&
         open.st_ino == named.st_ino;
}

LockHandle takeLock(const fs::path& path) {
  for (int attempt = 0; attempt < 50; ++attempt) {
    const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) return kNoLock;
    // Another run may hold it for a moment while it takes away what an
    // earlier process of this number left, and then remove it.
    if (flock(fd, LOCK_EX | LOCK_NB) == 0) {
      if (samePathAsOpen(fd, path)) return fd;
    }
    close(fd);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return kNoLock;
}

LockHandle lockOfGoneRun(const fs::path& path) {
  // A lock over NFS needs a file open for writing.
  int fd = open(path.c_str(), O_RDWR | O_CLOEXEC);
  if (fd < 0 && errno == EACCES) fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return kNoLock;
  if (flock(fd, LOCK_EX | LOCK_NB) != 0 || !samePathAsOpen(fd, path)) {
    close(fd);
    return kNoLock;
  }
  return fd;
}
void releaseGoneLock(LockHandle lock, const fs::path& path) {
  unlink(path.c_str());
  close(lock);
}
void releaseOwnLock(LockHandle lock, const fs::path& path) {
  unlink(path.c_str());
  close(lock);
}
#endif

struct Claimed {
  LockHandle lock;
  Removal* removal;
};
std::map<fs::path, Claimed> claimed;

fs::path lockOf(const fs::path& folder, long pid) {
  return folder / (varnel::runFilePrefixOf(pid) + ".lock");
}

// What runs of this machine left in a folder: their files, by run.
std::map<long, std::vector<fs::path>> leftoversByRun(const fs::path& folder) {
  std::map<long, std::vector<fs::path>> found;
  std::error_code error;
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    const fs::path& path = it->path();
    const std::string name = path.filename().string();
    varnel::RunFileOwner owner;
    if (varnel::runFileOwner(name, owner) && owner.host == varnel::runHostName())
      found[owner.pid].push_back(path);
  }
  return found;
}

void removeAll(const std::vector<fs::path>& paths, const fs::path& keep) {
  for (const fs::path& path : paths) {
    if (path == keep) continue;
    std::error_code error;
    fs::remove(path, error);
  }
}

void sweep(const fs::path& folder, const fs::path& ownLock) {
  for (const auto& [pid, paths] : leftoversByRun(folder)) {
    if (pid == varnel::runProcessId()) {
      // This process has made nothing here yet but its lock, which it holds:
      // whatever else carries its number is an earlier process's.
      removeAll(paths, ownLock);
      continue;
    }
    const fs::path lockPath = lockOf(folder, pid);
    const LockHandle lock = lockOfGoneRun(lockPath);
    if (lock == kNoLock) continue;  // alive, or not provably gone
    removeAll(paths, lockPath);
    releaseGoneLock(lock, lockPath);
  }
}

}  // namespace

bool claimFolder(const fs::path& folder) {
  std::error_code error;
  fs::path absolute = fs::absolute(folder.empty() ? fs::path(".") : folder, error);
  if (error) return false;
  absolute = absolute.lexically_normal();
  if (absolute.filename().empty()) absolute = absolute.parent_path();
  if (claimed.count(absolute) != 0) return true;
  const fs::path lockPath = lockOf(absolute, varnel::runProcessId());
  Removal* removal = addRemoval(RemovalKind::Lock, lockPath);
  const LockHandle lock = takeLock(lockPath);
  if (lock == kNoLock) {
    switchOff(removal);
    return false;
  }
  claimed[absolute] = {lock, removal};
#ifdef _WIN32
  setRemovalHandle(removal, lock);
#endif
  sweep(absolute, lockPath);
  return true;
}

void releaseFolders() {
  for (auto& [folder, claim] : claimed) {
    switchOff(claim.removal);
    releaseOwnLock(claim.lock, removalPath(claim.removal));
  }
  claimed.clear();
}

#ifndef _WIN32
void claimFoldersAgainInWorker() {
  std::vector<fs::path> folders;
  for (auto& [folder, claim] : claimed) {
    folders.push_back(folder);
    // The parent's descriptor keeps its lock.
    close(claim.lock);
  }
  claimed.clear();
  for (const fs::path& folder : folders) claimFolder(folder);
}

void removeLeftoversInFolders(long pid, const std::vector<std::string>& given) {
  std::vector<fs::path> folders;
  for (const auto& [own, claim] : claimed) folders.push_back(own);
  std::error_code error;
  for (const std::string& folder : given) {
    if (folder.empty()) continue;
    const fs::path there = fs::absolute(folder, error).lexically_normal();
    if (std::find(folders.begin(), folders.end(), there) == folders.end()) folders.push_back(there);
  }
  for (const fs::path& there : folders) {
    auto found = leftoversByRun(there);
    auto left = found.find(pid);
    if (left == found.end()) continue;
    const fs::path lockPath = lockOf(there, pid);
    const LockHandle lock = lockOfGoneRun(lockPath);
    // A lock that is there but held: the number is a live process's again.
    if (lock == kNoLock && fs::exists(fs::symlink_status(lockPath, error))) continue;
    removeAll(left->second, lockPath);
    if (lock != kNoLock) releaseGoneLock(lock, lockPath);
  }
}
#else
// Windows runs a batch's files in one process.
void claimFoldersAgainInWorker() {}
void removeLeftoversInFolders(long, const std::vector<std::string>&) {}
#endif

}  // namespace varnel_cli

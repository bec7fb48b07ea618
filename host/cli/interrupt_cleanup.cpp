#include "host/cli/interrupt_cleanup.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <system_error>
#include <vector>

#include "core/run_files.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <thread>
#endif

namespace fs = std::filesystem;

namespace varnel_cli {
namespace {

// A path to remove when the run is interrupted. Entries are made whole
// before they are published and never freed, so a signal handler can walk
// the list at any moment; one that is no longer needed is switched off.
enum class EntryKind { Registry, Lock };
struct Entry {
  EntryKind kind;
  char* path;  // absolute
  std::atomic<bool> active{true};
  Entry* next = nullptr;
#ifdef _WIN32
  // Windows removes no file that is open: a lock is closed before it goes.
  std::atomic<HANDLE> handle{INVALID_HANDLE_VALUE};
#endif
};
std::atomic<Entry*> entries{nullptr};

char* copyText(const std::string& text) {
  char* copy = static_cast<char*>(std::malloc(text.size() + 1));
  if (copy != nullptr) std::memcpy(copy, text.c_str(), text.size() + 1);
  return copy;
}

Entry* addEntry(EntryKind kind, const fs::path& path) {
  auto* entry = new Entry{kind, copyText(path.string())};
  entry->next = entries.load();
  while (!entries.compare_exchange_weak(entry->next, entry)) {
  }
  return entry;
}

// The plug-in's temporary files are removed only when their name is this
// process's: a damaged list never takes anything else away.
char ownPrefix[512];
size_t ownPrefixLength = 0;
Entry* registry = nullptr;

const char* baseName(const char* path) {
  const char* name = path;
  for (const char* c = path; *c != '\0'; ++c) {
    if (*c == '/' || *c == '\\') name = c + 1;
  }
  return name;
}

bool namedWith(const char* path, const char* prefix, size_t length) {
  return length > 0 && std::strncmp(baseName(path), prefix, length) == 0;
}

bool ownTemporary(const char* path) { return namedWith(path, ownPrefix, ownPrefixLength); }

// Everything below runs in a signal handler (or, on Windows, with the other
// threads stopped): system calls only, no allocation.
#ifdef _WIN32
// False when the file is still there.
bool removePath(const char* path) {
  return DeleteFileA(path) || GetLastError() == ERROR_FILE_NOT_FOUND ||
         GetLastError() == ERROR_PATH_NOT_FOUND;
}
#else
// False when the file is still there.
bool removePath(const char* path) { return unlink(path) == 0 || errno == ENOENT; }
#endif

// Set when a file could not be removed (Windows removes no file that is still
// open): the locks stay then, so that a later run can prove this one gone
// and take the file away.
volatile bool somethingKept = false;

// The list holds pairs of zero-ended texts: a temporary file, then its target.
char registryToken[8192];
void removeRegisteredTemporaries(const char* list, const char* prefix, size_t prefixLength) {
#ifdef _WIN32
  HANDLE file = CreateFileA(list, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return;
#else
  const int fd = open(list, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return;
#endif
  char chunk[4096];
  size_t length = 0;
  bool temporary = true;
  for (;;) {
#ifdef _WIN32
    DWORD got = 0;
    if (!ReadFile(file, chunk, sizeof chunk, &got, nullptr) || got == 0) break;
#else
    const ssize_t got = read(fd, chunk, sizeof chunk);
    if (got <= 0) break;
#endif
    for (size_t i = 0; i < static_cast<size_t>(got); ++i) {
      if (chunk[i] != '\0') {
        if (length + 1 < sizeof registryToken) registryToken[length++] = chunk[i];
        continue;
      }
      registryToken[length] = '\0';
      if (temporary && length + 1 < sizeof registryToken &&
          namedWith(registryToken, prefix, prefixLength) && !removePath(registryToken))
        somethingKept = true;
      temporary = !temporary;
      length = 0;
    }
  }
#ifdef _WIN32
  CloseHandle(file);
#else
  close(fd);
#endif
}

void removeEntries(EntryKind kind) {
  for (Entry* e = entries.load(); e != nullptr; e = e->next) {
    if (e->kind != kind || !e->active.load() || e->path == nullptr) continue;
#ifdef _WIN32
    const HANDLE handle = e->handle.exchange(INVALID_HANDLE_VALUE);
    if (handle != INVALID_HANDLE_VALUE) CloseHandle(handle);
#endif
    if (!removePath(e->path)) somethingKept = true;
  }
}

void removeRunFilesNow() {
  if (registry != nullptr) removeRegisteredTemporaries(registry->path, ownPrefix, ownPrefixLength);
  removeEntries(EntryKind::Registry);
  if (!somethingKept) removeEntries(EntryKind::Lock);
}

// A run's lock in one folder: held while the run lives.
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
void releaseGoneLock(LockHandle lock) { CloseHandle(lock); }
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
  Entry* entry;
};
std::map<fs::path, Claimed> claimed;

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
  const std::string lockEnding = ".lock";
  for (const auto& [pid, paths] : leftoversByRun(folder)) {
    if (pid == varnel::runProcessId()) {
      // This process has made nothing here yet but its lock, which it holds:
      // whatever else carries its number is an earlier process's.
      removeAll(paths, ownLock);
      continue;
    }
    const fs::path lockPath = folder / (varnel::kRunFileMark + varnel::runHostName() + "-" +
                                        std::to_string(pid) + lockEnding);
    const LockHandle lock = lockOfGoneRun(lockPath);
    if (lock == kNoLock) continue;  // alive, or not provably gone
    removeAll(paths, lockPath);
#ifdef _WIN32
    releaseGoneLock(lock);
#else
    releaseGoneLock(lock, lockPath);
#endif
  }
}

#ifdef _WIN32
DWORD mainThreadId = 0;

BOOL WINAPI onConsoleEvent(DWORD event) {
  if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT && event != CTRL_CLOSE_EVENT) return FALSE;
  // The plug-in goes on writing on the main thread meanwhile: stop it first.
  HANDLE main = OpenThread(THREAD_SUSPEND_RESUME, FALSE, mainThreadId);
  if (main != nullptr) SuspendThread(main);
  removeRunFilesNow();
  // Not handled: the default handler ends the process as it would have.
  return FALSE;
}

void setVariable(const char* name, const std::string& value) {
  SetEnvironmentVariableA(name, value.c_str());
}
#else
extern "C" void onSignal(int signalNumber) {
  removeRunFilesNow();
  std::signal(signalNumber, SIG_DFL);
  raise(signalNumber);
}

void setVariable(const char* name, const std::string& value) { setenv(name, value.c_str(), 1); }
#endif

void catchInterrupts() {
#ifdef _WIN32
  mainThreadId = GetCurrentThreadId();
  SetConsoleCtrlHandler(onConsoleEvent, TRUE);
#else
  struct sigaction action {};
  action.sa_handler = onSignal;
  sigemptyset(&action.sa_mask);
  const int signals[] = {SIGINT, SIGTERM, SIGHUP};
  for (int s : signals) sigaddset(&action.sa_mask, s);
  for (int s : signals) {
    struct sigaction before {};
    // A run started with an interrupt ignored (in the background of a
    // shell without job control) keeps it ignored.
    if (sigaction(s, nullptr, &before) == 0 && before.sa_handler == SIG_IGN) continue;
    sigaction(s, &action, nullptr);
  }
#endif
}

void takeOwnPrefix() {
  const std::string prefix = varnel::runFilePrefix() + "-";
  ownPrefixLength = 0;
  if (prefix.size() < sizeof ownPrefix) {
    std::memcpy(ownPrefix, prefix.c_str(), prefix.size() + 1);
    ownPrefixLength = prefix.size();
  }
}

}  // namespace

void startRunFiles() {
  takeOwnPrefix();
  std::error_code error;
  const fs::path temporaryFolder = fs::temp_directory_path(error);
  const bool claimed = !error && claimFolder(temporaryFolder);
  // A parent that runs varnel may name the list itself, to know what to take
  // away when its child is killed; the list stays the parent's.
  const char* given = std::getenv(varnel::kTemporaryFilesVariable);
  if (given != nullptr && *given != '\0') {
    registry = new Entry{EntryKind::Registry, copyText(given)};
    registry->active = false;
  } else if (claimed) {
    const fs::path list = temporaryFolder / (varnel::runFilePrefix() + ".files");
    registry = addEntry(EntryKind::Registry, list);
#ifdef _WIN32
    HANDLE file = CreateFileA(list.string().c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                              CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    const bool made = file != INVALID_HANDLE_VALUE;
    if (made) CloseHandle(file);
#else
    const int fd = open(list.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    const bool made = fd >= 0;
    if (made) close(fd);
#endif
    if (made) {
      setVariable(varnel::kTemporaryFilesVariable, list.string());
    } else {
      registry->active = false;
      registry = nullptr;
    }
  }
  catchInterrupts();
}

void finishRunFiles() {
  if (registry != nullptr) {
    removeRegisteredTemporaries(registry->path, ownPrefix, ownPrefixLength);
    std::error_code error;
    if (registry->active.load()) fs::remove(registry->path, error);
    registry->active = false;
  }
  for (auto& [folder, claim] : claimed) {
    claim.entry->active = false;
#ifdef _WIN32
    claim.entry->handle = INVALID_HANDLE_VALUE;
#endif
    releaseOwnLock(claim.lock, claim.entry->path);
  }
  claimed.clear();
}

#ifndef _WIN32
void startWorkerRunFiles() {
  // Everything entered so far is the parent's, which keeps and removes it.
  for (Entry* e = entries.load(); e != nullptr; e = e->next) e->active = false;
  std::vector<fs::path> folders;
  for (auto& [folder, claim] : claimed) {
    folders.push_back(folder);
    // The parent's descriptor keeps its lock.
    close(claim.lock);
  }
  claimed.clear();
  takeOwnPrefix();
  for (const fs::path& folder : folders) claimFolder(folder);
}

void removeLeftoversOf(long pid, const fs::path& folder) {
  const std::string prefix =
      varnel::kRunFileMark + varnel::runHostName() + "-" + std::to_string(pid) + "-";
  if (registry != nullptr)
    removeRegisteredTemporaries(registry->path, prefix.c_str(), prefix.size());
  std::vector<fs::path> folders;
  for (const auto& [own, claim] : claimed) folders.push_back(own);
  std::error_code error;
  if (!folder.empty()) folders.push_back(fs::absolute(folder, error).lexically_normal());
  for (const fs::path& there : folders) {
    auto found = leftoversByRun(there);
    auto left = found.find(pid);
    if (left == found.end()) continue;
    const fs::path lockPath = there / (varnel::kRunFileMark + varnel::runHostName() + "-" +
                                       std::to_string(pid) + ".lock");
    const LockHandle lock = lockOfGoneRun(lockPath);
    // A lock that is there but held: the number is a live process's again.
    if (lock == kNoLock && fs::exists(fs::symlink_status(lockPath, error))) continue;
    removeAll(left->second, lockPath);
    if (lock != kNoLock) releaseGoneLock(lock, lockPath);
  }
}
#else
// Windows runs a batch's files in one process.
void startWorkerRunFiles() {}
void removeLeftoversOf(long, const fs::path&) {}
#endif

bool claimFolder(const fs::path& folder) {
  std::error_code error;
  fs::path absolute = fs::absolute(folder.empty() ? fs::path(".") : folder, error);
  if (error) return false;
  absolute = absolute.lexically_normal();
  if (absolute.filename().empty()) absolute = absolute.parent_path();
  if (claimed.count(absolute) != 0) return true;
  const fs::path lockPath = absolute / (varnel::runFilePrefix() + ".lock");
  Entry* entry = addEntry(EntryKind::Lock, lockPath);
  const LockHandle lock = takeLock(lockPath);
  if (lock == kNoLock) {
    entry->active = false;
    return false;
  }
  claimed[absolute] = {lock, entry};
#ifdef _WIN32
  entry->handle = lock;
#endif
  sweep(absolute, lockPath);
  return true;
}

bool currentWrite(std::string& target, uint64_t& bytes) {
  if (registry == nullptr) return false;
  // Only the last entry can be in the making: the plug-in writes one file
  // at a time.
  std::error_code error;
  const uintmax_t size = fs::file_size(registry->path, error);
  if (error || size == 0) return false;
  static uintmax_t readUpTo = 0;
  static std::string lastTemporary, lastTarget;
  if (size > readUpTo) {
    std::FILE* file = std::fopen(registry->path, "rb");
    if (file == nullptr) return false;
    std::string text(static_cast<size_t>(size), '\0');
    const size_t got = std::fread(text.data(), 1, text.size(), file);
    std::fclose(file);
    text.resize(got);
    // The last whole pair.
    size_t end = text.size();
    while (end > 0 && text[end - 1] != '\0') --end;
    std::vector<std::string> parts;
    size_t start = 0;
    for (size_t i = 0; i < end; ++i) {
      if (text[i] == '\0') {
        parts.push_back(text.substr(start, i - start));
        start = i + 1;
      }
    }
    // A list a parent names may hold other processes' files too.
    for (size_t i = 0; i + 1 < parts.size(); i += 2) {
      if (!ownTemporary(parts[i].c_str())) continue;
      lastTemporary = parts[i];
      lastTarget = parts[i + 1];
    }
    readUpTo = size;
  }
  if (lastTemporary.empty()) return false;
  const uintmax_t written = fs::file_size(lastTemporary, error);
  if (error) return false;
  target = lastTarget;
  bytes = written;
  return true;
}

}  // namespace varnel_cli

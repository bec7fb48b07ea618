/*
 * Keeps a linked list of files to delete on an interrupt, in a form a signal handler can read
 * without a lock. addRemoval() pushes entries at the head, the switches only change an entry's
 * flag, and removeAllNow() walks the list and deletes the active entries of one kind. Files that
 * resist deletion are remembered in `kept` for somethingKept().
 */
#include "host/cli/removal_list.h"

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#ifdef _WIN32
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace varnel_cli {

struct Removal {
  RemovalKind kind;
  char* path;  // absolute
  std::atomic<bool> active{true};
  Removal* next = nullptr;
#ifdef _WIN32
  std::atomic<HANDLE> handle{INVALID_HANDLE_VALUE};
#endif
};

namespace {

std::atomic<Removal*> removals{nullptr};
volatile bool kept = false;

}  // namespace

char* copyText(const std::string& text) {
  // malloc reports a lack of memory as null instead of throwing; removeAllNow() skips an entry
  // with a null path.
  char* copy = static_cast<char*>(std::malloc(text.size() + 1));
  if (copy != nullptr) std::memcpy(copy, text.c_str(), text.size() + 1);
  return copy;
}

Removal* addRemoval(RemovalKind kind, const std::filesystem::path& path) {
  auto* removal = new Removal{kind, copyText(path.string())};
  removal->next = removals.load();
  // When another thread has pushed first, the failed exchange loads the new head into next, so the
  // retry links to it and loses no entry.
  while (!removals.compare_exchange_weak(removal->next, removal)) {
  }
  return removal;
}

void switchOff(Removal* removal) {
  if (removal == nullptr) return;
  removal->active = false;
#ifdef _WIN32
  // Only forgets the handle; closing it is left to its owner.
  removal->handle = INVALID_HANDLE_VALUE;
#endif
}

bool switchedOn(const Removal* removal) { return removal != nullptr && removal->active.load(); }

const char* removalPath(const Removal* removal) {
  return removal != nullptr ? removal->path : nullptr;
}

void switchOffAll() {
  for (Removal* r = removals.load(); r != nullptr; r = r->next) r->active = false;
}

#ifdef _WIN32
void setRemovalHandle(Removal* removal, void* handle) {
  if (removal != nullptr) removal->handle = static_cast<HANDLE>(handle);
}

bool removePathNow(const char* path) {
  return DeleteFileA(path) || GetLastError() == ERROR_FILE_NOT_FOUND ||
         GetLastError() == ERROR_PATH_NOT_FOUND;
}
#else
// A file that is already gone counts as removed, so a repeated walk over the same entries is
// harmless.
bool removePathNow(const char* path) { return unlink(path) == 0 || errno == ENOENT; }
#endif

void removeAllNow(RemovalKind kind) {
  for (Removal* r = removals.load(); r != nullptr; r = r->next) {
    if (r->kind != kind || !r->active.load() || r->path == nullptr) continue;
#ifdef _WIN32
    // The exchange hands the handle to one taker, so it is not closed twice here.
    const HANDLE handle = r->handle.exchange(INVALID_HANDLE_VALUE);
    if (handle != INVALID_HANDLE_VALUE) CloseHandle(handle);
#endif
    if (!removePathNow(r->path)) kept = true;
  }
}

bool somethingKept() { return kept; }
void noteSomethingKept() { kept = true; }

}  // namespace varnel_cli

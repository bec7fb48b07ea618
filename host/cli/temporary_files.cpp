/*
 * Keeps track of a list file of temporary files and removes the listed ones whose names carry a
 * given run's prefix. Starting stores this process's prefix, then takes the list's path from an
 * environment variable or makes a list in a claimed folder and sets the variable to it. The
 * removing calls share one function, and `currentWrite` reads the same list to tell which target
 * is being written and how far it is. Without a list they have nothing to work on. Prefix and path
 * sit in plain globals so that a signal handler can use them.
 */
#include "host/cli/temporary_files.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <system_error>
#include <vector>

#include "core/run_files.h"
#include "host/cli/removal_list.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

namespace fs = std::filesystem;

namespace varnel_cli {
namespace {

// A length of 0 means that no prefix is set, and then no file counts as this process's own.
char ownPrefix[512];
size_t ownPrefixLength = 0;
// The list, and whether it is this process's own to remove.
char* listPath = nullptr;
// Stays null when a parent named the list or none could be made, so `finishTemporaryList` leaves
// such a list in place.
Removal* ownList = nullptr;

// Both separators count on every platform. A path that ends in one gives an empty name.
const char* baseName(const char* path) {
  const char* name = path;
  for (const char* c = path; *c != '\0'; ++c) {
    if (*c == '/' || *c == '\\') name = c + 1;
  }
  return name;
}

// Comparing 0 characters finds any two names equal, so without the test on `length` an unset
// prefix would match every listed file and have it removed.
bool namedWith(const char* path, const char* prefix, size_t length) {
  return length > 0 && std::strncmp(baseName(path), prefix, length) == 0;
}

bool ownTemporary(const char* path) { return namedWith(path, ownPrefix, ownPrefixLength); }

// The list holds pairs of zero-ended texts: a temporary file, then its target.
// System calls only: this runs in a signal handler too.
char listToken[8192];
void removeListedTemporaries(const char* list, const char* prefix, size_t prefixLength) {
#ifdef _WIN32
  // Sharing for writing lets the open succeed while another handle is still writing the list.
  HANDLE file = CreateFileA(list, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return;
#else
  const int fd = open(list, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return;
#endif
  char chunk[4096];
  size_t length = 0;
  // Flips at each zero byte, so that targets are passed over. It and the text gathered so far
  // outlast a chunk, so a name split between two reads is joined again.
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
        if (length + 1 < sizeof listToken) listToken[length++] = chunk[i];
        continue;
      }
      listToken[length] = '\0';
      // A text too long for the buffer stops growing at 8191 characters, and this test turns it
      // away, since a cut path could name another file. A last text without its zero does not get
      // here at all.
      if (temporary && length + 1 < sizeof listToken &&
          namedWith(listToken, prefix, prefixLength) && !removePathNow(listToken))
        noteSomethingKept();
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

#ifdef _WIN32
void setVariable(const char* name, const std::string& value) {
  SetEnvironmentVariableA(name, value.c_str());
}
#else
// The 1 replaces an existing value, which matters when the variable is set but empty;
// `startTemporaryList` treats that as not given.
void setVariable(const char* name, const std::string& value) { setenv(name, value.c_str(), 1); }
#endif

}  // namespace

// The length is set after the text, so the prefix counts only once it is whole; one too long for
// the buffer leaves it at 0. The dash ends the prefix, so that a run numbered 12 would not match
// the files of 123.
void takeOwnTemporaryNames() {
  const std::string prefix = varnel::runFilePrefix() + "-";
  ownPrefixLength = 0;
  if (prefix.size() < sizeof ownPrefix) {
    std::memcpy(ownPrefix, prefix.c_str(), prefix.size() + 1);
    ownPrefixLength = prefix.size();
  }
}

void startTemporaryList(const fs::path& folder, bool folderClaimed) {
  takeOwnTemporaryNames();
  // A parent that runs varnel may name the list itself, to know what to take
  // away when its child is killed; the list stays the parent's.
  const char* given = std::getenv(varnel::kTemporaryFilesVariable);
  if (given != nullptr && *given != '\0') {
    listPath = copyText(given);
    return;
  }
  if (!folderClaimed) return;
  const fs::path list = folder / (varnel::runFilePrefix() + ".files");
  // Registered before the file is made, so that there is no moment when the list exists but
  // nothing knows to remove it. If making it fails, the entry is switched off again.
  Removal* removal = addRemoval(RemovalKind::TemporaryList, list);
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
  if (!made) {
    switchOff(removal);
    return;
  }
  // Set once the file exists, so that processes started from here on inherit the path of a list
  // they can open.
  setVariable(varnel::kTemporaryFilesVariable, list.string());
  listPath = copyText(list.string());
  ownList = removal;
}

void finishTemporaryList() {
  if (listPath == nullptr) return;
  removeListedTemporaries(listPath, ownPrefix, ownPrefixLength);
  std::error_code error;
  // The list goes last, because the step above still reads it, and only if it is this process's
  // own and its removal is still on.
  if (switchedOn(ownList)) fs::remove(listPath, error);
  switchOff(ownList);
}

// Builds strings, so it is not for a signal handler; `removeOwnTemporariesNow` uses the stored
// prefix instead.
void removeTemporariesOf(long pid) {
  const std::string prefix = varnel::runFilePrefixOf(pid) + "-";
  if (listPath != nullptr) removeListedTemporaries(listPath, prefix.c_str(), prefix.size());
}

void removeOwnTemporariesNow() {
  if (listPath != nullptr) removeListedTemporaries(listPath, ownPrefix, ownPrefixLength);
}

// Gives the target of this process's last listed temporary and the bytes written so far. On false
// both arguments are unchanged.
bool currentWrite(std::string& target, uint64_t& bytes) {
  if (listPath == nullptr) return false;
  // Only the last entry can be in the making: the plug-in writes one file
  // at a time.
  std::error_code error;
  const uintmax_t size = fs::file_size(listPath, error);
  if (error || size == 0) return false;
  static uintmax_t readUpTo = 0;
  static std::string lastTemporary, lastTarget;
  // The list is read again only when it has grown; otherwise the pair kept from the last reading
  // serves. These statics have no lock, so calls must not overlap.
  if (size > readUpTo) {
    std::FILE* file = std::fopen(listPath, "rb");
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
    // A pair that was still incomplete is not lost: its remaining bytes take the list past this
    // mark and cause another reading.
    readUpTo = size;
  }
  if (lastTemporary.empty()) return false;
  const uintmax_t written = fs::file_size(lastTemporary, error);
  // The temporary no longer has a size once it is removed or renamed, so nothing is being written.
  if (error) return false;
  target = lastTarget;
  bytes = written;
  return true;
}

}  // namespace varnel_cli

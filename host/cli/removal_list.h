#pragma once
#include <filesystem>
#include <string>

namespace varnel_cli {

// The paths an interrupted run removes: its own list of temporary files and
// its locks. Entries are made whole before they are published and never
// freed, so a signal handler can walk the list at any moment; one that is no
// longer needed is switched off.
enum class RemovalKind { TemporaryList, Lock };
struct Removal;

Removal* addRemoval(RemovalKind kind, const std::filesystem::path& path);
// A copy of the text that outlives it where a signal handler may read it;
// null without memory.
char* copyText(const std::string& text);
// An entry that is not to be removed (any more); the path stays.
void switchOff(Removal* removal);
bool switchedOn(const Removal* removal);
const char* removalPath(const Removal* removal);
// Everything entered so far: a forked worker leaves the parent's to the parent.
void switchOffAll();
#ifdef _WIN32
// Windows removes no file that is open: a lock is closed before it goes.
void setRemovalHandle(Removal* removal, void* handle);
#endif

// In a signal handler (or, on Windows, with the other threads stopped):
// system calls only, no allocation.
// Removes a file; false when it is still there.
bool removePathNow(const char* path);
void removeAllNow(RemovalKind kind);
// Whether a file could not be removed (Windows removes no file that is still
// open): the locks stay then, so that a later run can prove this one gone
// and take the file away.
bool somethingKept();
void noteSomethingKept();

}  // namespace varnel_cli

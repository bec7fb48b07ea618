#pragma once
#include <filesystem>
#include <string>
#include <vector>

namespace varnel_cli {

// A run holds a lock, ".varnel-HOST-PID.lock", in each folder it writes in,
// as long as it lives. What a run of this machine left in a folder (its
// temporary files, named after it) is removed once its lock proves it gone;
// files of a live run, and of another machine, stay.

// Takes this run's lock in a folder before it writes there, once per folder,
// and removes what gone runs of this machine left in it. False when no lock
// can be made there; the run goes on all the same.
bool claimFolder(const std::filesystem::path& folder);
// Releases every lock this process holds; at exit.
void releaseFolders();
// In a forked worker: the parent's locks stay the parent's, and the worker
// takes locks of its own number in the same folders.
void claimFoldersAgainInWorker();
// Removes what the ended process `pid` left in the folders this run holds and
// in `folders`, unless its number is a live process's again.
void removeLeftoversInFolders(long pid, const std::vector<std::string>& folders);

}  // namespace varnel_cli

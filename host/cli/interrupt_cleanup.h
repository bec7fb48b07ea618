#pragma once
#include <cstdint>
#include <filesystem>
#include <string>

namespace varnel_cli {

// What a run leaves behind when it is interrupted: the plug-in's temporary
// files. Each is entered before it is made; on SIGINT, SIGTERM or SIGHUP (Ctrl-C, Ctrl-Break or a
// closed console on Windows) they are removed and the process ends by the same signal, as other
// programs do. A run killed outright leaves them; a later run removes them once it can prove that
// run gone: their names carry this machine and process, and the run holds a lock in each folder it
// writes in.

// Starts keeping this process's files: the list the plug-in enters its
// temporary files in (named to it by environment) and the signal handlers.
// The list is ".varnel-HOST-PID.files" in the system's temporary folder,
// unless the environment names one already: then a parent that runs varnel
// keeps it, and finds there what a child it killed left.
void startRunFiles();
// Removes this process's temporary files, list and locks; at exit.
void finishRunFiles();

// In a new worker process forked from a run: the parent's files stay the
// parent's, and the worker takes locks of its own number where the parent
// held them. The list of temporary files stays the parent's too, who finds
// there what a worker it saw killed left. Call it with the interrupts blocked.
void startWorkerRunFiles();
// Removes what the ended worker process `pid` left: its temporary files in
// the list, and its files in the folders this run holds and in `folder`.
void removeLeftoversOf(long pid, const std::filesystem::path& folder);

// Takes this run's lock in a folder before it writes there, once per folder,
// and removes what gone runs of this machine left in it. False when no lock
// can be made there; the run goes on all the same.
bool claimFolder(const std::filesystem::path& folder);

// The file the plug-in is writing now (its final name, as the plug-in gave
// it) and the bytes written so far; false when it writes none.
bool currentWrite(std::string& target, uint64_t& bytes);

}  // namespace varnel_cli

#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "host/cli/folder_locks.h"
#include "host/cli/temporary_files.h"

namespace varnel_cli {

// What a run leaves behind when it is interrupted: the plug-in's temporary
// files, entered in a list before each is made (temporary_files.h), and the
// run's locks (folder_locks.h); interrupt_signals.h removes them on a signal.
// A run killed outright leaves them; a later run removes them once it can
// prove that run gone: their names carry this machine and process, and the
// run holds a lock in each folder it writes in.

// Starts keeping this process's files: the list of temporary files, with
// this run's lock in the system's temporary folder, and the signal handlers.
void startRunFiles();
// Removes this process's temporary files, list and locks; at exit.
void finishRunFiles();

// In a new worker process forked from a run: the parent's files stay the
// parent's, and the worker takes locks of its own number where the parent
// held them. The list of temporary files stays the parent's too, who finds
// there what a worker it saw killed left. Call it with the interrupts blocked.
void startWorkerRunFiles();
// Removes what the ended worker process `pid` left: its temporary files in
// the list, and its files in the folders this run holds and in `folders`.
void removeLeftoversOf(long pid, const std::vector<std::string>& folders);

}  // namespace varnel_cli

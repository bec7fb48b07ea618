#pragma once
#include <cstdint>
#include <filesystem>
#include <string>

namespace varnel_cli {

// The list the plug-in enters each temporary file in before it makes it
// (core/run_files.h), named to it by environment: ".varnel-HOST-PID.files" in
// the system's temporary folder, unless the environment names one already;
// then a parent that runs varnel keeps it, and finds there what a child it
// killed left. Only files named as this process's own are ever removed from
// it, so a damaged list never takes anything else away.

// Makes the list in `folder` (the system's temporary folder, where this run
// holds its lock), or takes the one the environment names.
void startTemporaryList(const std::filesystem::path& folder, bool folderClaimed);
// Removes this process's temporary files and its own list; at exit.
void finishTemporaryList();
// In a forked worker: its temporary files carry its own number.
void takeOwnTemporaryNames();
// Removes what the ended process `pid` entered in the list.
void removeTemporariesOf(long pid);

// In a signal handler: removes this process's temporary files in the list.
void removeOwnTemporariesNow();

// The file the plug-in is writing now (its final name, as the plug-in gave
// it) and the bytes written so far; false when it writes none.
bool currentWrite(std::string& target, uint64_t& bytes);

}  // namespace varnel_cli

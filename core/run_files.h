#pragma once
#include <string>

namespace varnel {

// The files a run makes for itself (temporary files, links, locks) are named
// ".varnel-HOST-PID-N.EXT" or ".varnel-HOST-PID.EXT", so that a later run can
// tell whose they are and leave alone what a live run or another machine owns.
inline constexpr const char* kRunFileMark = ".varnel-";

// This machine's name as it goes into those names: no "/" or "\" and never
// empty.
const std::string& runHostName();
long runProcessId();
// ".varnel-HOST-PID": what every name of process `pid`'s own files of this
// machine begins with; runFilePrefix() that of this process.
std::string runFilePrefixOf(long pid);
std::string runFilePrefix();

// The owner of a run file's name. False for a name that is none of them.
struct RunFileOwner {
  std::string host;
  long pid = 0;
};
bool runFileOwner(const std::string& fileName, RunFileOwner& owner);

// The environment variable that names the file into which each temporary file
// is entered before it is made, so that the command running the plug-in can
// remove it when it is interrupted and show its progress.
inline constexpr const char* kTemporaryFilesVariable = "VARNEL_TEMPORARY_FILES";

// Enters a temporary file (made absolute) and the file it will become, each
// ended by a zero byte, when the variable names a file. Nothing happens when
// it does not, or when the entry cannot be written: the write goes on without.
void registerTemporaryFile(const std::string& temporary, const std::string& target);

}  // namespace varnel

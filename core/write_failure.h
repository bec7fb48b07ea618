#pragma once
#include <optional>
#include <string>

namespace varnel {

// Why the last write of a command failed, in the system's words ("No space
// left on device", "Permission denied"), so that a command running the
// plug-in can tell its user more than the host's closing line. The host is
// never told: it is handed over only where kNameWriteFailureParameter
// (core/varnel_parameters.h) asks.
struct WriteFailure {
  std::string target;  // the file that was not written, as the writer was given it
  std::string reason;
};

// Notes the failure of a write of `target`: with the error number the
// system gave (errno), or in words; 0 or an empty text notes nothing new.
void noteWriteFailure(const std::string& target, int error);
void noteWriteFailure(const std::string& target, const std::string& reason);

// The failure noted last since the last call, if any; forgets it.
std::optional<WriteFailure> takeWriteFailure();

}  // namespace varnel

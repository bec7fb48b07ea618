#pragma once
#include <optional>
#include <string>

namespace varnel {

// Why the last write of a command failed, in the system's words ("No space
// left on device", "Permission denied"), so that a command running the
// plug-in can tell its user more than the host's closing line. The host is
// never told: it is handed over only where kNameWriteFailureParameter asks.
struct WriteFailure {
  std::string target;  // the file that was not written, as the writer was given it
  std::string reason;
};

// The integer parameter that asks the plug-in to hand a failed command's
// write failure over in the two string parameters below; the host never sets
// it, and answers 0 for it.
inline constexpr const char* kNameWriteFailureParameter = "VarnelNameWriteFailure";
inline constexpr const char* kWriteFailureTargetParameter = "VarnelWriteFailureTarget";
inline constexpr const char* kWriteFailureReasonParameter = "VarnelWriteFailureReason";

// Notes the failure of a write of `target`: with the error number the
// system gave (errno), or in words; 0 or an empty text notes nothing new.
void noteWriteFailure(const std::string& target, int error);
void noteWriteFailure(const std::string& target, const std::string& reason);

// The failure noted last since the last call, if any; forgets it.
std::optional<WriteFailure> takeWriteFailure();

}  // namespace varnel

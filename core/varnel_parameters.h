#pragma once

namespace varnel {

// Host parameters that only a command running the plug-in (varnel) sets: the
// host never does, and answers 0 or an empty text for them, so under the host
// the plug-in does exactly what it always did.

// Not 0: a command that failed after a write did hands over the file and
// the system's reason in the two string parameters after it.
inline constexpr const char* kNameWriteFailureParameter = "VarnelNameWriteFailure";
inline constexpr const char* kWriteFailureTargetParameter = "VarnelWriteFailureTarget";
inline constexpr const char* kWriteFailureReasonParameter = "VarnelWriteFailureReason";

// Not 0: before each degrees-of-freedom question the plug-in names the map
// it is for in the string parameter after it ("DataArray 2 \"contrast\", t test").
inline constexpr const char* kNameQuestionedMapParameter = "VarnelNameQuestionedMap";
inline constexpr const char* kQuestionedMapParameter = "VarnelQuestionedMap";

}  // namespace varnel

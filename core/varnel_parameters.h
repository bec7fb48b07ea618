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

// The encoding of an export: 0 is ASCII, what every export writes without it;
// 1 Base64Binary, 2 GZipBase64Binary.
inline constexpr const char* kExportEncodingParameter = "VarnelExportEncoding";

// What an export writes beyond its plain form: the structure of every output
// ("auto": from the file's name), patches as one label per vertex (not 0), the
// suffix of a time series' file (empty: the time course's own).
inline constexpr const char* kStructureParameter = "VarnelStructure";
inline constexpr const char* kDenseLabelsParameter = "VarnelDenseLabels";
inline constexpr const char* kTimeSeriesSuffixParameter = "VarnelTimeSeriesSuffix";

// The folder the plug-in writes its outputs into; empty means beside each input.
inline constexpr const char* kOutputFolderParameter = "VarnelOutputFolderPath";

}  // namespace varnel

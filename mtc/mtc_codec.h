#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "core/file_stamp.h"
#include "mtc/mtc_file.h"

namespace varnel {

// The longest name the reader keeps; longer names are cut.
inline constexpr size_t kMaxMTCNameLength = 254;

enum class MTCReadStatus {
  Ok,
  CannotOpen,
  UnsupportedVersion,  // above 1
  Unreadable,          // ends early, a negative count, or more values than a 32-bit count
};

// Reads a binary .mtc file. FileName is set to the path first, so that a
// model that failed still names its file.
MTCReadStatus decodeMTCFile(const std::string& path, MTCFile& model);

// Fills `values` with the NrOfVertices values of each of `count` volumes
// from `first` on, one volume after the other.
using MTCVolumeSource = std::function<void(int32_t first, int32_t count, float* values)>;

// Writes the header fields of `header` and the values `volumes` gives, up to
// `volumesPerCall` volumes at a time (fewer in the last call), as a binary
// .mtc file at path. The file appears complete or not at all.
bool encodeMTCFile(const MTCFile& header, const MTCVolumeSource& volumes, int32_t volumesPerCall,
                   const std::string& path);

// The same with the model's own Data, which must hold every value.
bool encodeMTCFile(const MTCFile& model, const std::string& path);

// The size of the file encodeMTCFile writes for this header: its fields, the
// two names with their zero bytes and the values.
uint64_t mtcFileSize(const MTCFile& header);

// True when a save wrote the file at path (it is not the one `before` found
// there) and its header reads with the two counts of `header`. Its length is
// not ours to judge: another writer may lay out a correct file otherwise.
bool mtcFileMatches(const std::string& path, const MTCFile& header, const FileStamp& before);

}  // namespace varnel

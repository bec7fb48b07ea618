#pragma once
#include <functional>
#include <string>

#include "srf/srf_file.h"

namespace varnel {

enum class SRFReadStatus {
  Ok,
  UnsupportedVersion,
  Unreadable,       // cannot be opened, or shorter than its counts announce, or a negative count
  InvalidTriangle,  // read, but a triangle names a vertex the surface does not have
};

// Reads a binary SRF file (versions 3.0 to 4.0). Sets FileName to the path.
SRFReadStatus decodeSRFFile(const std::string& path, SRFFile& model);

// Writes the model as a binary SRF file at path. The file appears complete
// or not at all: it is written beside the target and renamed into place.
bool encodeSRFFile(const SRFFile& model, const std::string& path);
// The same with the neighbour lists from `neighbours`, asked for only when
// the file reaches them, so that they may still be in the making while what
// comes before them is written; the model's own lists are not read.
bool encodeSRFFile(const SRFFile& model, const std::string& path,
                   const std::function<const NeighborLists&()>& neighbours);

}  // namespace varnel

#pragma once
#include <functional>
#include <string>

#include "srf/srf_file.h"

namespace varnel {

// Reads the .srf file at path, telling the user when it cannot.
bool readSRFFile(const std::string& path, SRFFile& model);

// Writes the model to its FileName with ".srf" as extension.
bool writeSRFFile(const SRFFile& model);
// The same with the neighbour lists from `neighbours`, asked for when the
// file reaches them.
bool writeSRFFile(const SRFFile& model, const std::function<const NeighborLists&()>& neighbours);

// The model of a file (fromFile) or of the host's current surface. Never
// fails silently: a model that could not be had is marked NotObtained (and
// carries kSRFNotObtained as its version).
SRFFile obtainSRFFile(const std::string& path, bool fromFile);

}  // namespace varnel

#pragma once
#include <string>

#include "hostapi/host_srf.h"
#include "srf/srf_file.h"

namespace varnel {

// Reads the .srf file at path, telling the user when it cannot.
bool readSRFFile(const std::string& path, SRFFile& model);

// Writes the model to its FileName with ".srf" as extension.
bool writeSRFFile(const SRFFile& model);

// The model of a file (fromFile) or of the host's current surface. Never
// fails silently: a model that could not be had is marked NotObtained (and
// carries kSRFNotObtained as its version).
SRFFile obtainSRFFile(const std::string& path, bool fromFile);

// A model that borrows the host's arrays; it copies the triangles and the name.
// A record without an array its counts call for, or with a triangle naming a
// vertex it lacks, gives a model marked NotObtained after a log line saying why.
SRFFile srfFileFromHost(const HostSRF& record);

}  // namespace varnel

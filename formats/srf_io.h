#pragma once
#include <string>

#include "formats/host_srf.h"
#include "formats/srf_file.h"

namespace varnel {

// Reads the .srf file at path, telling the user when it cannot.
bool readSRFFile(const std::string& path, SRFFile& model);

// Writes the model to its FileName with ".srf" as extension.
bool writeSRFFile(const SRFFile& model);

// The model of a file (fromFile) or of the host's current surface. Never
// fails silently: a model that could not be had carries kSRFNotObtained.
SRFFile obtainSRFFile(const std::string& path, bool fromFile);

// A model that borrows the host's arrays; it copies the triangles and the name.
SRFFile srfFileFromHost(const HostSRF& record);

}  // namespace varnel

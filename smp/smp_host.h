#pragma once
#include <string>

#include "hostapi/host_smp.h"
#include "smp/smp_file.h"

namespace varnel {

// The model of an .smp file (fromFile) or of the maps of the host's current
// surface. Never fails silently: a model that could not be had is marked
// NotObtained (and carries kSMPNotObtained as its version).
SMPFile obtainSMPFile(const std::string& path, bool fromFile);

// A model of version 2 that borrows the value arrays of the host's maps; it
// copies their names and the file name, each read within its bound. False,
// with a log line, for a map count outside 0 to kMaxHostMaps, a negative
// vertex count, or a map the host hands out without values or name.
bool smpFileFromHost(const HostSMPList& record, SMPFile& model);

// Adds the model's maps to the host's current surface as new maps, with
// their types, names, degrees of freedom and values. Creates nothing and
// returns false when there is no current surface or it has another number
// of vertices.
bool smpFileToHost(const SMPFile& model);

}  // namespace varnel

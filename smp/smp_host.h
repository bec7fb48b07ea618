#pragma once
#include "hostapi/host_smp.h"
#include "smp/smp_file.h"

namespace varnel {

// A model of version 2 that borrows the value arrays of the host's maps; it
// copies their names and the file name, each read within its bound. Marked
// NotObtained, with a log line, for a map count outside 0 to kMaxHostMaps, a
// negative vertex count, or a map the host hands out without values or name.
SMPFile smpFileFromHost(const HostSMPList& record);

// Adds the model's maps to the host's current surface as new maps, with
// their types, names, degrees of freedom and values. Creates nothing and
// returns false when there is no current surface or it has another number
// of vertices.
bool smpFileToHost(const SMPFile& model);

}  // namespace varnel

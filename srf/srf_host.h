#pragma once
#include <string>

#include "hostapi/host_srf.h"
#include "srf/srf_file.h"

namespace varnel {

// A model that borrows the host's arrays; it copies the triangles and the name.
// A record without an array its counts call for, or with a triangle naming a
// vertex it lacks, gives a model marked NotObtained after a log line saying why.
SRFFile srfFileFromHost(const HostSRF& record);

// What is wrong with the first triangle that names a vertex the surface
// lacks ("Triangle 2 names vertex 9, but `whose` has 4 vertices."), or
// nothing when every triangle is whole.
std::string invalidTriangleText(const SRFFile& model, const char* whose);

}  // namespace varnel

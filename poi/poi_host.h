#pragma once
#include <cstdint>

#include "hostapi/host_poi.h"
#include "poi/poi_file.h"

namespace varnel {

// The model of the host's current patches, listed by `list`, on a surface of
// nrOfMeshVertices vertices: each patch asked for with ktGetPOI, its texts
// copied and its vertex list borrowed from the host. False for a patch with a
// negative count or without its list, or more vertices in all than 2^31-1:
// marked NotObtained.
POIFile poiFileFromHost(const HostPOIList& list, int32_t nrOfMeshVertices);

}  // namespace varnel

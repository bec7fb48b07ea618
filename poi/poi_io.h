#pragma once
#include <cstdint>
#include <string>

#include "hostapi/host_poi.h"
#include "poi/poi_file.h"

namespace varnel {

// Reads the .poi file at path, logging when it cannot.
bool readPOIFile(const std::string& path, POIFile& model);

// Writes the model to its FileName; tells the process's output when it cannot.
bool writePOIFile(const POIFile& model);

// The model of the host's current patches, listed by `list`, on a surface of
// nrOfMeshVertices vertices: each patch asked for with ktGetPOI, its texts
// copied and its vertex list borrowed from the host. False for a patch with a
// negative count or without its list, or more vertices in all than 2^31-1.
bool poiFileFromHost(const HostPOIList& list, int32_t nrOfMeshVertices, POIFile& model);

// The model of a .poi file (fromFile) or of the host's current patches. Never
// fails silently: a model that could not be had is marked NotObtained (and
// carries kPOINotObtained as its version).
POIFile obtainPOIFile(const std::string& path, bool fromFile);

}  // namespace varnel

// The host's call-backs for the patches of interest of its current surface.
#include "host/stand_in/host_exports.h"
#include "hostapi/host_poi.h"

using namespace varnel;

extern "C" {

// Patches are not kept by this host yet.
ARDANIS_HOST_API int ktLoadPOIs(const char*) { return 0; }
ARDANIS_HOST_API int ktGetPOIs(HostPOIList*) { return 0; }
ARDANIS_HOST_API int* ktGetPOI(int, HostPOI*) { return nullptr; }

}  // extern "C"

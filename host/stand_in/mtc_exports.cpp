// The host's call-backs for the time course of its current surface.
#include "host/stand_in/host_exports.h"
#include "hostapi/host_mtc.h"

using namespace varnel;

extern "C" {

// Time courses are not kept by this host yet.
ARDANIS_HOST_API int ktLinkMTCToCurrentSRF(const char*, int) { return 0; }
ARDANIS_HOST_API float** ktGetMTCOfCurrentSRF(HostMTC*) { return nullptr; }
ARDANIS_HOST_API int ktSetMTCParametersOfCurrentSRF(const HostMTC*) { return 0; }
ARDANIS_HOST_API int ktCreateMTCForCurrentSRF(int) { return 0; }
ARDANIS_HOST_API int ktSaveMTCOfCurrentSRF(const char*) { return 0; }

}  // extern "C"

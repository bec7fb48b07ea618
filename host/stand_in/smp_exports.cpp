// The host's call-backs for the maps of its current surface.
#include "host/stand_in/host_exports.h"
#include "hostapi/host_smp.h"

using namespace varnel;

extern "C" {

// Maps are not kept by this host yet.
ARDANIS_HOST_API int ktGetSMPsOfCurrentSRF(HostSMPList*) { return 0; }
ARDANIS_HOST_API float* ktGetSMPOfCurrentSRF(int, HostSMP*) { return nullptr; }
ARDANIS_HOST_API int ktSetSMPParametersOfCurrentSRF(int, const HostSMP*) { return 0; }
ARDANIS_HOST_API int ktCreateSMPForCurrentSRF() { return 0; }
ARDANIS_HOST_API int ktLoadSMPsToCurrentSRF(const char*) { return 0; }

}  // extern "C"

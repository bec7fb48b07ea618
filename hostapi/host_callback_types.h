#pragma once
#include "hostapi/host_mtc.h"
#include "hostapi/host_poi.h"
#include "hostapi/host_smp.h"
#include "hostapi/host_srf.h"

// Parameter lists of the call-backs the plug-in calls. The host stand-in checks
// its exports against these, so both sides of the table agree.
namespace varnel::callback_types {

using ktGetVersionOfArdanisKT = void(int* major, int* minor, int* release);
using ktLogText = void(const char* text);
using ktMessageBox = void(const char* text);
// Returns the number entered, or minimum - 1 when the user cancels.
using ktGetFloatInput = float(const char* prompt, float initial, float minimum, float maximum);
// Returns 1 or more when a file was chosen; the path is then in buffer.
using ktGetOpenFileName = int(const char* title, const char* initialPath, const char* filter,
                              char* buffer);
using ktGetStringParameter = void(const char* name, char* buffer);
using ktGetIntParameter = int(const char* name);
using ktSetStringParameter = void(const char* name, const char* text);
// Returns 1 or more and fills the record when a surface is current.
using ktGetCurrentSRF = int(HostSRF* record);
using ktLinkMTCToCurrentSRF = int(const char* path, int flags);
// Returns the vertex-major value table, or null when no time course is in memory.
using ktGetMTCOfCurrentSRF = float**(HostMTC* record);
using ktSetMTCParametersOfCurrentSRF = int(const HostMTC* record);
using ktCreateMTCForCurrentSRF = int(int nrOfVolumes);
using ktSaveMTCOfCurrentSRF = int(const char* path);
using ktGetSMPsOfCurrentSRF = int(HostSMPList* record);
// Returns the map's values, one per vertex.
using ktGetSMPOfCurrentSRF = float*(int index, HostSMP* record);
using ktSetSMPParametersOfCurrentSRF = int(int index, const HostSMP* record);
using ktCreateSMPForCurrentSRF = int();
using ktLoadSMPsToCurrentSRF = int(const char* path);
using ktLoadPOIs = int(const char* path);
using ktGetPOIs = int(HostPOIList* record);
// Returns the patch's vertex indices.
using ktGetPOI = int*(int index, HostPOI* record);

}  // namespace varnel::callback_types

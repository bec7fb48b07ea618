#pragma once
#include <string>
#include <vector>

#include "host/stand_in/ardanis_host.h"
#include "poi/poi_file.h"

// The patches of interest the host keeps on its current surface.
namespace ardanis {

// Loads a .poi file onto the current surface, read with the plug-in's own
// codec, in place of the patches it had. False without a current surface or
// for a file that does not read.
ARDANIS_HOST_API bool loadPatches(const std::string& path, std::string& error);
// Puts the patches in place as given, onto the current surface.
ARDANIS_HOST_API bool setPatches(const varnel::POIFile& patches);
ARDANIS_HOST_API void clearPatches();
// The patches the host hands out, or null when it keeps none (or has no
// current surface to keep them on).
ARDANIS_HOST_API const varnel::POIFile* currentPatches();
// Every path the plug-in asked the host to load patches from, in order.
ARDANIS_HOST_API const std::vector<std::string>& patchLoadRequests();

}  // namespace ardanis

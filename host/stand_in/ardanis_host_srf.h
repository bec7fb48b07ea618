#pragma once
#include <string>

#include "host/stand_in/ardanis_host.h"

// The stand-in's current surface, as tests and varnel set it up.
namespace ardanis {

// Opens an .srf file as the current surface, as a user opens one.
ARDANIS_HOST_API bool openSurface(const std::string& path, std::string& error);
ARDANIS_HOST_API void closeSurface();
ARDANIS_HOST_API bool hasSurface();

}  // namespace ardanis

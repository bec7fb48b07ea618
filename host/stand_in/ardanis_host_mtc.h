#pragma once
#include <string>

#include "host/stand_in/ardanis_host.h"

// The time course of the stand-in's current surface, as tests and varnel set it up.
namespace ardanis {

// Links an .mtc file to the current surface and loads its values in memory,
// as the host does when a user links one with "Load in memory". Needs a
// current surface of the file's number of vertices.
ARDANIS_HOST_API bool openTimeCourse(const std::string& path, std::string& error);
ARDANIS_HOST_API bool hasTimeCourse();

}  // namespace ardanis

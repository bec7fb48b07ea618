#pragma once
#include <string>

#include "smp/smp_file.h"

namespace varnel {

// Reads the .smp file at path, telling the user when it cannot.
bool readSMPFile(const std::string& path, SMPFile& model);

// Writes the model to its FileName with ".smp" as extension; "Error while
// writing SMP file" on standard output when it cannot.
bool writeSMPFile(const SMPFile& model);

// The model of an .smp file (fromFile) or of the maps of the host's current
// surface. Never fails silently: a model that could not be had is marked
// NotObtained (and carries kSMPNotObtained as its version).
SMPFile obtainSMPFile(const std::string& path, bool fromFile);

}  // namespace varnel

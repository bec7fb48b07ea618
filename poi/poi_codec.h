#pragma once
#include <string>

#include "poi/poi_file.h"

namespace varnel {

// Parses the text of a .poi file, with CR LF or LF line ends. False when the
// text ends early, holds something other than a whole 32-bit number where a
// number belongs, a negative count, a count the rest of the text cannot hold,
// or a name or info line without its two quotes.
bool parsePOIText(const std::string& text, POIFile& model);

// Reads the .poi file at path. Sets FileName to the path before anything else.
bool decodePOIFile(const std::string& path, POIFile& model);

// Why a text of the model cannot be written so that reading the file gives
// it back as it stands: a control character, more than the 255 characters a
// model keeps, or a mesh file name with a blank at either end. Empty when
// every text can.
std::string unwritablePOIText(const POIFile& model);

// Writes the model as a .poi text file at path with CR LF line ends, so that
// it reads back as it is; FromMeshFile is written as it stands (a model read
// from a file holds its quotes), an empty one as the two quotes of a file
// that names no mesh, which read back as those two characters. The file
// appears complete or not at all; false, with nothing written, for a model
// whose lists are shorter than its counts or that holds an unwritable text.
bool encodePOIFile(const POIFile& model, const std::string& path);

}  // namespace varnel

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

// Writes the model as a .poi text file at path with CR LF line ends, control
// characters in its texts as blanks. The file appears complete or not at all;
// false, with nothing written, for a model whose lists are shorter than its
// counts.
bool encodePOIFile(const POIFile& model, const std::string& path);

}  // namespace varnel

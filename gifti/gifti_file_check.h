#pragma once
#include <string>

namespace varnel {

// One streaming pass over a regular GIFTI file before gifticlib may read it,
// keeping none of the data: well-formed XML; every element known and only
// where GIFTI puts it; NumberOfDataArrays the arrays present; each array's
// attributes known and its byte size without overflow; its data exactly
// what the dimensions need (ASCII numbers of its type, Base64 bytes, a zlib
// stream with a good checksum, or an external file beside the .gii that
// holds them); labels with keys and with all colour channels or none. True
// when gifticlib can read the file safely; otherwise false with `problem`
// saying what is wrong ("DataArray 2: 1283 numbers for dimensions 642 x 3"),
// which the caller prefixes with the file's name.
bool checkGiftiFile(const std::string& path, std::string& problem);

}  // namespace varnel

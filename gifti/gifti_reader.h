#pragma once
#include <functional>
#include <string>
#include <vector>

#include "gifti/gifti_image.h"

namespace varnel {

// How much of a GIFTI file a read takes into the image.
enum class GiftiReadDepth {
  // Elements, attributes, metadata, label tables and coordinate systems; the
  // text of Data elements is passed over by a byte search for the next
  // markup, unjudged, and external data files are not looked at.
  Structure,
  // The same, with what shows without decoding the data checked against the
  // dimensions: the count of ASCII numbers, the length of Base64 text (that
  // of compressed data cannot show) and the size of each external file.
  Header,
  // Everything, the data decoded into the arrays.
  Data,
};

// An array whose Intent name gifticlib does not know; its intent in the
// image is kUnknownGiftiIntent.
struct GiftiUnknownIntent {
  int array = 0;  // counted from 0
  std::string name;
};

struct GiftiFileRead {
  GiftiImagePtr image;
  std::vector<GiftiUnknownIntent> unknownIntents;
};

// Called with each array of a Data read as soon as its data are in (in this
// machine's byte order), `index` counted from 0. The data are freed when it
// returns, so that a file is read with one array's memory: the image keeps
// everything else, with null data.
using GiftiArrayVisit = std::function<void(int index, const giiDataArray& array)>;

// The reader's pass, which readGiftiImage (gifti_read.h), the one way to read
// a GIFTI file, makes once it knows the file is a regular one (a FIFO would
// never end): one streaming pass of expat over the file that checks it and
// builds gifticlib's image of it: well-formed XML; every known element only
// where GIFTI puts it (an element GIFTI does not name is passed over with
// all inside it); NumberOfDataArrays the arrays present; each array's
// attributes known and its byte size without overflow; its data exactly what
// the dimensions need (ASCII numbers of its type, Base64 bytes, a zlib stream
// with a good checksum, or an external file beside the .gii that holds them);
// labels with keys, and colour channels that are numbers. The image is as
// gifticlib's reader leaves it: data in the stored type and in this
// machine's byte order (`swapped` set when they were turned), the byte order
// and extra attributes as the file gives them; a name, value or label is all
// its character data joined, without the white space at its ends; a table
// where some label gives a colour has one for each, a channel not given
// being 1. False with
// `problem` saying what is wrong ("DataArray 2: 1283 numbers for dimensions
// 642 x 3"), which the caller prefixes with the file's name.
// With `visit` (at Data depth), each array's data are handed to it once and
// freed.
bool readGiftiPass(const std::string& path, GiftiReadDepth depth, const GiftiArrayVisit* visit,
                   GiftiFileRead& read, std::string& problem);

}  // namespace varnel

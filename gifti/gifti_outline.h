#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "gifti/gifti_encoding.h"

namespace varnel {

// What one GIFTI file of ours holds, for the streaming writer: the texts and
// attributes as they are written, the values as a way to hand them over in
// pieces, so that they are read straight from the model they belong to.

struct GiftiMetadataEntry {
  std::string name;   // GIFTI character data already (giftiCharacterData)
  std::string value;  // the same
};

struct GiftiLabelEntry {
  int32_t key = 0;
  std::string name;  // GIFTI character data already
  float rgba[4] = {0, 0, 0, 0};
};

struct GiftiCoordinateSystem {
  std::string dataspace;
  std::string xformspace;
  double xform[4][4] = {};
};

// Takes the values of one array in order, row after row, in pieces of any
// size; false once the file can no longer be written.
class GiftiValueSink {
 public:
  virtual ~GiftiValueSink() = default;
  virtual bool put(const float* values, size_t count) = 0;
  virtual bool put(const int32_t* values, size_t count) = 0;
};

// Hands every value of an array to the sink, of the array's type; false when
// the sink refused a piece.
using GiftiValueSource = std::function<bool(GiftiValueSink& sink)>;

// One data array, always row-major, little-endian and without an external file.
struct GiftiArrayOutline {
  int intent = 0;
  int datatype = 0;  // NIFTI_TYPE_FLOAT32 or NIFTI_TYPE_INT32
  int numDim = 1;
  int64_t dims[6] = {0, 0, 0, 0, 0, 0};
  GiftiEncoding encoding = GiftiEncoding::Ascii;
  std::vector<GiftiMetadataEntry> metadata;
  std::vector<GiftiCoordinateSystem> coordinateSystems;
  GiftiValueSource values;

  int64_t valueCount() const;
};

// The file: image metadata and label table, then its arrays, each made only
// when it is written, so that a time course of a thousand volumes never has
// more than one of them at a time.
struct GiftiOutline {
  std::vector<GiftiMetadataEntry> metadata;
  std::vector<GiftiLabelEntry> labels;
  size_t arrayCount = 0;
  std::function<GiftiArrayOutline(size_t index)> array;
};

}  // namespace varnel

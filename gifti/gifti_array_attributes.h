#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace varnel {

// How the numbers of a data type are written as text, for counting an ASCII
// block: whole numbers within [lowest, highest], or floats of one width.
struct GiftiNumberType {
  enum class Kind { None, Signed, Unsigned, Float32, Float64 };
  Kind kind = Kind::None;
  long long lowest = 0;
  unsigned long long highest = 0;
  const char* name = "";  // the DataType name, "NIFTI_TYPE_INT32"
  int bytes = 0;          // of a stored value
};

// A DataArray's attributes as the reader needs them, each one known and in
// range (a dimension may be 0: the array then holds no values), the sizes
// computed without overflow.
struct GiftiArrayAttributes {
  int intent = 0;
  std::string unknownIntent;  // an Intent name gifticlib does not know
  int datatype = 0;
  GiftiNumberType numbers;  // Kind::None for types ASCII data cannot hold
  int bytesPerValue = 0;
  int encoding = 0;  // GIFTI_ENCODING_*
  int endian = 0;    // GIFTI_ENDIAN_*, 0 when absent (allowed for ASCII only)
  int indexOrder = 0;
  int dimensionality = 0;
  int dims[6] = {0, 0, 0, 0, 0, 0};  // those past the dimensionality as given
  long long valueCount = 0;
  long long byteCount = 0;
  bool hasExternalFileName = false;
  std::string externalFileName;  // as written in the file
  long long externalFileOffset = 0;
  // The attributes of other names, which gifticlib keeps as extra ones.
  std::vector<std::pair<std::string, std::string>> extra;
};

// The intent code the reader gives an array whose Intent name gifticlib does
// not know: no importer takes it for any of its arrays.
constexpr int kUnknownGiftiIntent = -1;

// Reads the attributes of a DataArray element, given as name, value pairs
// ending in a null name. The older gifticlib names of encodings and byte
// orders are read as the current ones. False with `problem` ("Dim1 is
// missing") otherwise.
bool readArrayAttributes(const char* const* attributes, GiftiArrayAttributes& array,
                         std::string& problem);

// The value of an attribute among name, value pairs ending in a null name,
// as expat gives them; null when it is absent.
const char* attributeValue(const char* const* attributes, const char* name);

// "642 x 3": the dimensions as the failure lines show them.
std::string dimensionsText(const GiftiArrayAttributes& array);

// A whole non-negative number of at most `highest`, digits only, with
// surrounding white space allowed (as gifticlib reads it).
bool parseWholeNumber(const char* text, long long highest, long long& value);

}  // namespace varnel

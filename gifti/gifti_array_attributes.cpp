/*
 * Turns the name and value pairs of a DataArray element into checked codes, sizes and counts, or
 * into one message that says what is wrong. Names are looked up in fixed tables and numbers go
 * through parseWholeNumber, which refuses a value before it can overflow. Later checks rest on
 * earlier results: the byte order and the external file fields depend on the encoding, and the
 * byte count on the type and dimensions. The first problem met ends the reading and leaves the
 * array partly filled, so its fields count only when the result is true.
 */
#include "gifti/gifti_array_attributes.h"

#include <climits>
#include <cstring>
#include <limits>

#include "core/text_format.h"
#include "gifti/gifti_image.h"
#include "gifti/gifti_refusals.h"

namespace varnel {
namespace {

// One row ties a type's name to its code, its stored size and the range its text may take. lowest
// is signed and highest unsigned so that INT64_MIN and UINT64_MAX both fit. Rows that are not
// whole numbers leave the range at 0, and Kind::None marks a type that is refused as ASCII.
struct DataTypeName {
  const char* name;
  int code;
  int bytes;
  GiftiNumberType::Kind kind;
  long long lowest;
  unsigned long long highest;
};

using Kind = GiftiNumberType::Kind;

// Every type gifticlib reads. ASCII data are counted for the plain number
// types only: gifticlib's text reading of the others is not relied on.
const DataTypeName kDataTypes[] = {
    {"NIFTI_TYPE_INT8", NIFTI_TYPE_INT8, 1, Kind::Signed, INT8_MIN, INT8_MAX},
    {"NIFTI_TYPE_UINT8", NIFTI_TYPE_UINT8, 1, Kind::Unsigned, 0, UINT8_MAX},
    {"NIFTI_TYPE_INT16", NIFTI_TYPE_INT16, 2, Kind::Signed, INT16_MIN, INT16_MAX},
    {"NIFTI_TYPE_UINT16", NIFTI_TYPE_UINT16, 2, Kind::Unsigned, 0, UINT16_MAX},
    {"NIFTI_TYPE_INT32", NIFTI_TYPE_INT32, 4, Kind::Signed, INT32_MIN, INT32_MAX},
    {"NIFTI_TYPE_UINT32", NIFTI_TYPE_UINT32, 4, Kind::Unsigned, 0, UINT32_MAX},
    {"NIFTI_TYPE_INT64", NIFTI_TYPE_INT64, 8, Kind::Signed, INT64_MIN, INT64_MAX},
    {"NIFTI_TYPE_UINT64", NIFTI_TYPE_UINT64, 8, Kind::Unsigned, 0, UINT64_MAX},
    {"NIFTI_TYPE_FLOAT32", NIFTI_TYPE_FLOAT32, 4, Kind::Float32, 0, 0},
    {"NIFTI_TYPE_FLOAT64", NIFTI_TYPE_FLOAT64, 8, Kind::Float64, 0, 0},
    {"NIFTI_TYPE_FLOAT128", NIFTI_TYPE_FLOAT128, 16, Kind::None, 0, 0},
    {"NIFTI_TYPE_COMPLEX64", NIFTI_TYPE_COMPLEX64, 8, Kind::None, 0, 0},
    {"NIFTI_TYPE_COMPLEX128", NIFTI_TYPE_COMPLEX128, 16, Kind::None, 0, 0},
    {"NIFTI_TYPE_COMPLEX256", NIFTI_TYPE_COMPLEX256, 32, Kind::None, 0, 0},
    {"NIFTI_TYPE_RGB24", NIFTI_TYPE_RGB24, 3, Kind::None, 0, 0},
    {"NIFTI_TYPE_RGBA32", NIFTI_TYPE_RGBA32, 4, Kind::None, 0, 0},
};

struct CodeName {
  const char* name;
  int code;
};

// The names gifticlib writes today, then those of its versions up to 1.08.
const CodeName kEncodings[] = {
    {"ASCII", GIFTI_ENCODING_ASCII},
    {"Base64Binary", GIFTI_ENCODING_B64BIN},
    {"GZipBase64Binary", GIFTI_ENCODING_B64GZ},
    {"ExternalFileBinary", GIFTI_ENCODING_EXTBIN},
    {"GIFTI_ENCODING_ASCII", GIFTI_ENCODING_ASCII},
    {"GIFTI_ENCODING_B64BIN", GIFTI_ENCODING_B64BIN},
    {"GIFTI_ENCODING_B64GZ", GIFTI_ENCODING_B64GZ},
    {"GIFTI_ENCODING_EXTBIN", GIFTI_ENCODING_EXTBIN},
};
const CodeName kEndians[] = {
    {"LittleEndian", GIFTI_ENDIAN_LITTLE},
    {"BigEndian", GIFTI_ENDIAN_BIG},
    {"GIFTI_ENDIAN_LITTLE", GIFTI_ENDIAN_LITTLE},
    {"GIFTI_ENDIAN_BIG", GIFTI_ENDIAN_BIG},
};
const CodeName kIndexOrders[] = {
    {"RowMajorOrder", GIFTI_IND_ORD_ROW_MAJOR},
    {"ColumnMajorOrder", GIFTI_IND_ORD_COL_MAJOR},
};

// Matches the exact spelling, case included. An absent attribute and an unknown value give
// different messages, and code is left as it was in both cases. Two names may share a code, which
// is how the older spellings are read as the current ones.
template <size_t N>
bool lookUp(const CodeName (&table)[N], const char* attribute, const char* value, int& code,
            std::string& problem) {
  if (value == nullptr) {
    problem = formatText(refusalFormat(GiftiRefusal::AttributeMissing), attribute);
    return false;
  }
  for (const CodeName& entry : table) {
    if (std::strcmp(entry.name, value) == 0) {
      code = entry.code;
      return true;
    }
  }
  problem = formatText(refusalFormat(GiftiRefusal::UnknownAttributeValue), attribute, value);
  return false;
}

// A fixed set of four characters, so the answer does not change with the locale as that of
// std::isspace may.
bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Decides what ends up in extra. An attribute that readArrayAttributes starts to read must be
// added here too, or it would also be kept as an extra one.
bool isKnownArrayAttribute(const char* name) {
  static const char* const kKnown[] = {"Intent",
                                       "DataType",
                                       "ArrayIndexingOrder",
                                       "Dimensionality",
                                       "Dim0",
                                       "Dim1",
                                       "Dim2",
                                       "Dim3",
                                       "Dim4",
                                       "Dim5",
                                       "Encoding",
                                       "Endian",
                                       "ExternalFileName",
                                       "ExternalFileOffset"};
  for (const char* known : kKnown) {
    if (std::strcmp(known, name) == 0) return true;
  }
  return false;
}

// gifticlib takes a name it does not know for NIFTI_INTENT_NONE; it is kept
// apart instead, and refused where that array would be used.
void readIntent(const char* value, GiftiArrayAttributes& array) {
  // Both fields are reset first, so an array used before keeps nothing from its last reading; an
  // absent Intent simply stays NIFTI_INTENT_NONE.
  array.unknownIntent.clear();
  array.intent = NIFTI_INTENT_NONE;
  if (value == nullptr) return;
  const int code = gifti_intent_from_string(value);
  // The library returns NIFTI_INTENT_NONE for that very name and for names it does not know, so
  // the text itself has to tell them apart.
  if (code != NIFTI_INTENT_NONE || std::strcmp(value, "NIFTI_INTENT_NONE") == 0) {
    array.intent = code;
    return;
  }
  array.intent = kUnknownGiftiIntent;
  array.unknownIntent = value;
}

}  // namespace

// Steps over pairs, so a value that happens to equal a name is not mistaken for one. The pointer
// returned belongs to the caller's list and lasts no longer than that.
const char* attributeValue(const char* const* attributes, const char* name) {
  for (const char* const* a = attributes; a[0] != nullptr; a += 2) {
    if (std::strcmp(a[0], name) == 0) return a[1];
  }
  return nullptr;
}

// Writes value only on success. A sign, an empty text or anything after the digits but white space
// is refused, so "-1" and "3.0" both fail.
bool parseWholeNumber(const char* text, long long highest, long long& value) {
  const char* p = text;
  while (isSpace(*p)) ++p;
  if (*p < '0' || *p > '9') return false;
  long long result = 0;
  for (; *p >= '0' && *p <= '9'; ++p) {
    const int digit = *p - '0';
    // Tests before multiplying, so result never passes highest. With highest 255 and result 25, a
    // digit 5 passes since (255 - 5) / 10 is 25, and a digit 6 fails since (255 - 6) / 10 is 24.
    // The first test is needed for small limits: with highest 6 and digit 7, -1 / 10 rounds to 0
    // and would let the 7 through.
    if (digit > highest || result > (highest - digit) / 10) return false;
    result = result * 10 + digit;
  }
  while (isSpace(*p)) ++p;
  if (*p != '\0') return false;
  value = result;
  return true;
}

bool readArrayAttributes(const char* const* attributes, GiftiArrayAttributes& array,
                         std::string& problem) {
  const char* type = attributeValue(attributes, "DataType");
  if (type == nullptr) {
    problem = formatText(refusalFormat(GiftiRefusal::AttributeMissing), "DataType");
    return false;
  }
  const DataTypeName* known = nullptr;
  for (const DataTypeName& entry : kDataTypes) {
    if (std::strcmp(entry.name, type) == 0) known = &entry;
  }
  if (known == nullptr) {
    problem = formatText(refusalFormat(GiftiRefusal::UnknownAttributeValue), "DataType", type);
    return false;
  }
  array.datatype = known->code;
  array.bytesPerValue = known->bytes;
  array.numbers = {known->kind, known->lowest, known->highest, known->name, known->bytes};

  // The encoding has to be known before the byte order is read, because it decides whether Endian
  // may be absent.
  if (!lookUp(kEncodings, "Encoding", attributeValue(attributes, "Encoding"), array.encoding,
              problem) ||
      !lookUp(kIndexOrders, "ArrayIndexingOrder", attributeValue(attributes, "ArrayIndexingOrder"),
              array.indexOrder, problem)) {
    return false;
  }
  readIntent(attributeValue(attributes, "Intent"), array);
  // Binary data are swapped by it: a missing byte order would read as the wrong one.
  const char* endian = attributeValue(attributes, "Endian");
  array.endian = 0;
  // ASCII data may leave Endian out, which keeps the 0 set above, but a value that is given must
  // be a known one whatever the encoding.
  if ((endian != nullptr || array.encoding != GIFTI_ENCODING_ASCII) &&
      !lookUp(kEndians, "Endian", endian, array.endian, problem)) {
    return false;
  }
  if (array.encoding == GIFTI_ENCODING_ASCII && array.numbers.kind == Kind::None) {
    problem = formatText(refusalFormat(GiftiRefusal::AsciiTypeNotRead), known->name);
    return false;
  }

  const char* dimensionality = attributeValue(attributes, "Dimensionality");
  long long count = 0;
  if (dimensionality == nullptr) {
    problem = formatText(refusalFormat(GiftiRefusal::AttributeMissing), "Dimensionality");
    return false;
  }
  // The upper limit also keeps the index into dims in bounds in the loops below; 0 parses as a
  // number, so it needs its own test.
  if (!parseWholeNumber(dimensionality, GIFTI_DARRAY_DIM_LEN, count) || count < 1) {
    problem = formatText(refusalFormat(GiftiRefusal::DimensionalityOutOfRange), dimensionality,
                         GIFTI_DARRAY_DIM_LEN);
    return false;
  }
  array.dimensionality = static_cast<int>(count);
  // gifticlib keeps each dimension in an int and the value count in a long
  // long; the byte count must fit as well.
  long long values = 1;
  // An overflow is noted and the loop goes on, because the message below prints all the dimensions
  // and needs each of them stored. The wrapped product is not used once this is set.
  bool tooLarge = false;
  for (int k = 0; k < array.dimensionality; ++k) {
    const std::string name = "Dim" + std::to_string(k);
    const char* dim = attributeValue(attributes, name.c_str());
    if (dim == nullptr) {
      problem = formatText(refusalFormat(GiftiRefusal::AttributeMissing), name.c_str());
      return false;
    }
    long long size = 0;
    // Parsed against the widest limit so that 3000000000 gets the message for a dimension that is
    // too large, and "-1" the one for a text that is not a whole number.
    if (!parseWholeNumber(dim, std::numeric_limits<long long>::max(), size)) {
      problem = formatText(refusalFormat(GiftiRefusal::NotWholeNonNegative), name.c_str(), dim);
      return false;
    }
    if (size > INT_MAX) {
      problem =
          formatText(refusalFormat(GiftiRefusal::DimensionTooLarge), name.c_str(), dim, INT_MAX);
      return false;
    }
    array.dims[k] = static_cast<int>(size);
    tooLarge = tooLarge || __builtin_mul_overflow(values, size, &values);
  }
  // gifticlib keeps a dimension given beyond the dimensionality, unused.
  for (int k = array.dimensionality; k < GIFTI_DARRAY_DIM_LEN; ++k) {
    const std::string name = "Dim" + std::to_string(k);
    const char* dim = attributeValue(attributes, name.c_str());
    long long size = 0;
    // These do not enter the value count, so one that is absent or cannot be read becomes 0 and is
    // no reason to refuse the array.
    array.dims[k] =
        dim != nullptr && parseWholeNumber(dim, INT_MAX, size) ? static_cast<int>(size) : 0;
  }
  long long bytes = 0;
  // The value count can fit where the byte count does not: two dimensions of 2147483647 multiply
  // to about 4.6e18, which a long long holds, but not four times that for NIFTI_TYPE_FLOAT32. For
  // 642 x 3 of that type the counts are 1926 values and 7704 bytes.
  if (tooLarge ||
      __builtin_mul_overflow(values, static_cast<long long>(array.bytesPerValue), &bytes)) {
    problem =
        formatText(refusalFormat(GiftiRefusal::DimensionsTooLarge), dimensionsText(array).c_str());
    return false;
  }
  array.valueCount = values;
  array.byteCount = bytes;

  const char* name = attributeValue(attributes, "ExternalFileName");
  // Tells an empty name from an absent one, since both leave the string empty. The name is kept
  // for any encoding, but is required only for external data.
  array.hasExternalFileName = name != nullptr;
  array.externalFileName = name != nullptr ? name : "";
  array.externalFileOffset = 0;
  if (array.encoding == GIFTI_ENCODING_EXTBIN) {
    if (name == nullptr || *name == '\0') {
      problem = formatText(refusalFormat(GiftiRefusal::AttributeMissing), "ExternalFileName");
      return false;
    }
    const char* offset = attributeValue(attributes, "ExternalFileOffset");
    // An offset that is absent or only white space means the start of the file, the 0 set above.
    // The test also keeps a null pointer away from parseWholeNumber.
    const bool empty = offset == nullptr || offset[std::strspn(offset, " \t\r\n")] == '\0';
    if (!empty && !parseWholeNumber(offset, std::numeric_limits<long long>::max(),
                                    array.externalFileOffset)) {
      problem = formatText(refusalFormat(GiftiRefusal::NotWholeNonNegative), "ExternalFileOffset",
                           offset);
      return false;
    }
  }
  // Cleared first because the array may have been used before; the pairs are then copied in the
  // order they were given.
  array.extra.clear();
  for (const char* const* a = attributes; a[0] != nullptr; a += 2) {
    if (!isKnownArrayAttribute(a[0])) array.extra.emplace_back(a[0], a[1]);
  }
  return true;
}

// Needs only dimensionality and the dims below it, so it can already be called for a refusal,
// before the counts are set.
std::string dimensionsText(const GiftiArrayAttributes& array) {
  std::string text;
  for (int k = 0; k < array.dimensionality; ++k) {
    if (k > 0) text += " x ";
    text += std::to_string(array.dims[k]);
  }
  return text;
}

}  // namespace varnel

/*
 * Keeps one table that ties each export encoding to its parameter value, its two words and
 * gifticlib's code, and answers lookups in either direction by scanning it. An encoding added to
 * the enum needs its row here to be found.
 */
#include "gifti/gifti_encoding.h"

#include "gifti/gifti_image.h"

namespace varnel {
namespace {

struct EncodingRow {
  GiftiEncoding encoding;
  int parameter;
  const char* word;
  const char* giftiName;
  int giftiCode;
};

constexpr EncodingRow kEncodings[] = {
    {GiftiEncoding::Ascii, 0, "ascii", "ASCII", GIFTI_ENCODING_ASCII},
    {GiftiEncoding::Base64Binary, 1, "base64", "Base64Binary", GIFTI_ENCODING_B64BIN},
    {GiftiEncoding::GZipBase64Binary, 2, "gzip", "GZipBase64Binary", GIFTI_ENCODING_B64GZ},
};

// Returns a reference into the static table, so it stays valid. An encoding without a row gets the
// first one, ASCII.
const EncodingRow& rowOf(GiftiEncoding encoding) {
  for (const EncodingRow& row : kEncodings) {
    if (row.encoding == encoding) return row;
  }
  return kEncodings[0];
}

}  // namespace

std::optional<GiftiEncoding> encodingOfParameter(int value) {
  for (const EncodingRow& row : kEncodings) {
    if (row.parameter == value) return row.encoding;
  }
  return std::nullopt;
}

int parameterOfEncoding(GiftiEncoding encoding) { return rowOf(encoding).parameter; }

// Letter case counts: "ascii" and "ASCII" match, "Ascii" gives none.
std::optional<GiftiEncoding> encodingOfWord(const std::string& word) {
  for (const EncodingRow& row : kEncodings) {
    if (word == row.word || word == row.giftiName) return row.encoding;
  }
  return std::nullopt;
}

const char* giftiNameOfEncoding(GiftiEncoding encoding) { return rowOf(encoding).giftiName; }

int giftiCodeOfEncoding(GiftiEncoding encoding) { return rowOf(encoding).giftiCode; }

std::optional<GiftiEncoding> encodingOfGiftiCode(int code) {
  for (const EncodingRow& row : kEncodings) {
    if (row.giftiCode == code) return row.encoding;
  }
  return std::nullopt;
}

// Built from the table in row order: "0 (ASCII), 1 (Base64Binary), 2 (GZipBase64Binary)".
std::string encodingParameterValues() {
  std::string text;
  for (const EncodingRow& row : kEncodings) {
    if (!text.empty()) text += ", ";
    text += std::to_string(row.parameter) + " (" + row.giftiName + ")";
  }
  return text;
}

}  // namespace varnel
